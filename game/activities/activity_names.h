#pragma once
// Asset, node, animation, sound and settings names of the frame the activity scenes share.

#include <concepts>
#include <string>

namespace stablestyle::activity_names {

// Indexed names are the text followed by the index in decimal ("btn" and 3 give "btn3"); the
// index is a count of the scene's (int) or a position in one of its tables (std::size_t).
template <std::integral Index>
std::string indexed(const char* text, Index index) {
  return text + std::to_string(index);
}

// --- pictures and particle systems made in code ----------------------------------------------
inline constexpr const char* kBlackPicture = "black.png";
inline constexpr const char* kHomePicture = "home.png";
inline constexpr const char* kNextPicture = "next.png";
inline constexpr const char* kCameraPicture = "camera.png";
inline constexpr const char* kFinishBurstFile = "particles/DressUpEnd.plist";
inline constexpr const char* kTouchSparkleFile = "particles/tinyExp.plist";
inline constexpr const char* kStepDoneSound = "sounds/completion-sound-1.mp3";
// The butterflies flutter through "butterfly1/" + n + ".png".
inline constexpr const char* kButterflyPrefix = "butterfly1/";
inline constexpr int kButterflyFrameCount = 101;
inline constexpr float kButterflyFrameSeconds = 0.1f;

// --- names of the nodes made in code (what a script aims at) ---------------------------------
inline constexpr const char* kHomeButtonNode = "homeButton";
inline constexpr const char* kNextButtonNode = "nextButton";
inline constexpr const char* kCameraButtonNode = "cameraButton";
inline constexpr const char* kTouchSparkleNode = "touchSparkle";
inline constexpr const char* kFinishBurstNode = "finishBurst";
inline constexpr const char* kBlackNode = "black";
inline constexpr const char* kEdgeNode = "edgeNode";

// --- nodes and animations of the scene files -------------------------------------------------
inline constexpr const char* kPromotionButtonNode = "apppromotionbtn";
inline constexpr const char* kBackdropNode = "BackBg";
inline constexpr const char* kButterflyNodes[] = {"Butterfly0", "Butterfly1"};
inline constexpr const char* kPonyNode = "Pony";
inline constexpr const char* kBirdAnimation = "BirdAni";
inline constexpr const char* kBreathingAnimation = "Breathing";

// --- layout ----------------------------------------------------------------------------------
inline constexpr int kBlackZ = 30;
inline constexpr int kButtonZ = 1;
inline constexpr int kFinishBurstZ = 5;
inline constexpr int kTouchSparkleZ = 6;
inline constexpr int kOverlayZ = 31;
inline constexpr int kExitMenuZ = 30;
inline constexpr int kLevelUpZ = 5;
inline constexpr float kExitMenuGlobalZ = 10;
inline constexpr float kEdgeWidth = 3;
// Seconds between two looks at a promotion key while its screen is open.
inline constexpr double kGatePollSeconds = 2.0;

}  // namespace stablestyle::activity_names
