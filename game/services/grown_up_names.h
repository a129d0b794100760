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

// The gate's lock (services/gate_lock.h): wrong answers in a row so far, and the end of the
// lock as seconds since 1970 in decimal ("" or absent: not locked).
inline constexpr const char* kGateWrongAnswersKey = "parentalGateWrongAnswers";
inline constexpr const char* kGateUnlockTimeKey = "parentalGateUnlockTime";

// --- the gate ---------------------------------------------------------------------------------
inline constexpr const char* kGateLayerName = "ParentalGate";
// Trace event of the gate, with "state": "shown" (a question), "locked" (the lock notice, with
// "seconds" left, and "by" "answer" when a wrong answer locked it), "passed" or "refused" (with
// "by": "answer", "cross" or "back").
inline constexpr const char* kGateEvent = "gate";
inline constexpr const char* kGatePanelPicture = "grownups/gate/panel.png";
inline constexpr const char* kDimmerPicture = "grownups/dimmer.png";
inline constexpr const char* kCrossPicture = "grownups/cross.png";
// The question, a sum in words on three lines: "What is", the first number ("twenty-three")
// and the second ("plus forty-one?").
inline constexpr const char* kGateWhatIsPicture = "grownups/gate/whatIs.png";
inline std::string gateNumberPicture(int n) {
  return "grownups/gate/number" + std::to_string(n) + ".png";
}
inline std::string gatePlusPicture(int n) {
  return "grownups/gate/plus" + std::to_string(n) + ".png";
}
// The numbers a question adds: from 10 to 49 each, so every answer has two digits.
inline constexpr int kGateLowestNumber = 10;
inline constexpr int kGateHighestNumber = 49;
// A box of the typed answer, empty or with a digit.
inline constexpr const char* kGateBoxPicture = "grownups/gate/box.png";
inline std::string gateBoxPicture(int digit) {
  return "grownups/gate/box" + std::to_string(digit) + ".png";
}
// A key of the keypad and the key that takes the last digit back.
inline std::string gateKeyPicture(int digit) {
  return "grownups/gate/key" + std::to_string(digit) + ".png";
}
inline constexpr const char* kGateDeletePicture = "grownups/gate/delete.png";
// The lock notice over the boxes (which count the seconds down) and the word under them.
inline constexpr const char* kGateLockedPicture = "grownups/gate/locked.png";
inline constexpr const char* kGateSecondsPicture = "grownups/gate/seconds.png";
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
inline constexpr const char* kAlbumConfirmDeletePicture = "grownups/album/deleteConfirm.png";

// --- the sound settings -----------------------------------------------------------------------
inline constexpr const char* kSettingsLayerName = "SoundSettings";
inline constexpr const char* kSettingsPanelPicture = "grownups/settings/panel.png";
inline constexpr const char* kSwitchOnPicture = "grownups/settings/switchOn.png";
inline constexpr const char* kSwitchOffPicture = "grownups/settings/switchOff.png";

// --- the main menu's buttons ------------------------------------------------------------------
inline constexpr const char* kAlbumButtonPicture = "grownups/albumButton.png";
inline constexpr const char* kSettingsButtonPicture = "grownups/settingsButton.png";

}  // namespace stablestyle::grown_up_names
