#pragma once
// Settings keys and asset names of the sound service.

namespace stablestyle::music_names {

inline constexpr const char* kSoundStateKey = "soundState";
inline constexpr const char* kTouchStateKey = "touchState";
// True while the exit menu shows (written by the exit menu, read by the back key's handlers).
inline constexpr const char* kExitVisibleKey = "exitVisible";

inline constexpr const char* kSoundOnPicture = "soundOn.png";
inline constexpr const char* kSoundOffPicture = "soundOff.png";
inline constexpr const char* kBackgroundMusic = "bg.mp3";
// The pick sound every screen plays on a tap.
inline constexpr const char* kSelectionSound = "sounds/selection.mp3";

// The name a script can aim the sound toggle with.
inline constexpr const char* kSoundButtonNode = "soundButton";

}  // namespace stablestyle::music_names
