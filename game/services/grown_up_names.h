#pragma once
// Settings keys, node, picture and trace names of what the game keeps for the grown-ups: the
// parental gate in front of every way out, the snapshot album and the separate music and
// effects switches. Every key is absent in a fresh store; the defaults below then keep the game
// as it is without them.

#include <string>

namespace stablestyle::grown_up_names {

// --- settings ---------------------------------------------------------------------------------
// True: a grown-up answers the gate's question before a link leaves the game, the sound
// settings open or an album picture is deleted. Default false.
inline constexpr const char* kParentalGateKey = "parentalGate";
// The background music; absent, it follows "soundState".
inline constexpr const char* kMusicOnKey = "musicOn";
// The sound effects; absent, they play (whatever "soundState" says).
inline constexpr const char* kEffectsOnKey = "effectsOn";

// --- the gate ---------------------------------------------------------------------------------
inline constexpr const char* kGateLayerName = "ParentalGate";
// Trace event of the gate, with "state": "shown", "passed" or "refused" (and "by": "answer",
// "cross" or "back" when refused).
inline constexpr const char* kGateEvent = "gate";
inline constexpr const char* kGatePanelPicture = "grownups/gate/panel.png";
inline constexpr const char* kDimmerPicture = "grownups/dimmer.png";
inline constexpr const char* kCrossPicture = "grownups/cross.png";
// "grownups/gate/question" + n + ".png": the sum of question n in words.
inline std::string gateQuestionPicture(int n) {
  return "grownups/gate/question" + std::to_string(n) + ".png";
}
// "grownups/gate/answer" + value + ".png": a round button with the number.
inline std::string gateAnswerPicture(int value) {
  return "grownups/gate/answer" + std::to_string(value) + ".png";
}
// Drawn over everything: the exit panel sits at 20, the banner and the more-apps screen at 3.
inline constexpr float kGateGlobalZ = 30;
inline constexpr int kGateLocalZ = 100;

// --- the album --------------------------------------------------------------------------------
// The folder of the writable directory that keeps the numbered copies of the snapshots.
inline constexpr const char* kAlbumFolder = "album/";
// "snapshot" + number + ".png", numbers counting up from 1.
inline constexpr const char* kAlbumFilePrefix = "snapshot";
inline constexpr const char* kAlbumFileSuffix = ".png";
inline constexpr int kAlbumSize = 24;
inline constexpr const char* kAlbumLayerName = "SnapshotAlbum";
inline constexpr const char* kAlbumBackdropPicture = "grownups/album/backdrop.png";
inline constexpr const char* kAlbumSlotPicture = "grownups/album/slot.png";
inline constexpr const char* kAlbumEmptyPicture = "grownups/album/empty.png";
inline constexpr const char* kAlbumNextPicture = "grownups/album/next.png";
inline constexpr const char* kAlbumPrevPicture = "grownups/album/prev.png";
inline constexpr const char* kAlbumViewFramePicture = "grownups/album/viewFrame.png";
inline constexpr const char* kAlbumDeletePicture = "grownups/album/delete.png";

// --- the sound settings -----------------------------------------------------------------------
inline constexpr const char* kSettingsLayerName = "SoundSettings";
inline constexpr const char* kSettingsPanelPicture = "grownups/settings/panel.png";
inline constexpr const char* kSwitchOnPicture = "grownups/settings/switchOn.png";
inline constexpr const char* kSwitchOffPicture = "grownups/settings/switchOff.png";

// --- the main menu's buttons ------------------------------------------------------------------
inline constexpr const char* kAlbumButtonPicture = "grownups/albumButton.png";
inline constexpr const char* kSettingsButtonPicture = "grownups/settingsButton.png";

}  // namespace stablestyle::grown_up_names
