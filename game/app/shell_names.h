#pragma once
// Node, animation, picture, sound and settings names of the splash, the main menu and the
// activity selection, spelled as the game loads and stores them. The names these screens share
// with the activity scenes (black band, butterflies, sparkle, overlays) are in
// activities/activity_names.h.

namespace stablestyle::shell_names {

// --- splash ---------------------------------------------------------------------------------
inline constexpr const char* kSplashLayerName = "Splash";
inline constexpr const char* kLoadingFile = "promotion/loadingSc.csb";
inline constexpr const char* kLoadingAnimation = "loadingAni";
inline constexpr const char* kLoadingEndAnimation = "Empty";
inline constexpr int kLoadingZ = 20;
// What the splash writes at creation, in this order: five strings "NULL", then five booleans.
inline constexpr const char* kSplashNullStringKeys[] = {
    "rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath", "newImagePath"};
struct BoolReset {
  const char* key;
  bool value;
};
inline constexpr BoolReset kSplashBoolResets[] = {{"laodingImages", true},
                                                  {"downloadAdImageComplete", false},
                                                  {"downloadExitImageComplete", false},
                                                  {"downloadThumbImageComplete", false},
                                                  {"status", false}};

// --- main menu ------------------------------------------------------------------------------
inline constexpr const char* kMainMenuLayerName = "MainMenu";
inline constexpr const char* kMainMenuFile = "mainMenu.csb";
inline constexpr const char* kPlayButtonNode = "playBtn";
inline constexpr const char* kPlayButtonFile = "MainplayBtn.csb";
inline constexpr const char* kPlayBurstPath = "play/playexp";
inline constexpr const char* kMoreFunNode = "moreFun";
inline constexpr const char* kMoreFunFile = "MainmoreFun.csb";
inline constexpr const char* kTitleNode = "title";
inline constexpr const char* kTitleFile = "Maintitle.csb";
inline constexpr const char* kPrivacyButtonNode = "privacybtn";
inline constexpr const char* kRateUsButtonNode = "rateusbtn";
inline constexpr const char* kGirlNode = "Girl";
inline constexpr const char* kGirlFile = "MainChGirl.csb";
inline constexpr const char* kPonyFile = "MainChPony.csb";
inline constexpr const char* kRateDialogFile = "rateusland.csb";
inline constexpr const char* kRateYesNode = "yes";
inline constexpr const char* kRateNoNode = "no";
inline constexpr const char* kIncomingAnimation = "inComing";
inline constexpr const char* kIdleAnimation = "ani";
inline constexpr const char* kOutgoingAnimation = "outGoing";
inline constexpr const char* kTitleTouchAnimation = "touchani";
inline constexpr const char* kCharacterAnimation = "MainAni";
inline constexpr const char* kRateShowAnimation = "rateusShow";
inline constexpr const char* kRateOutAnimation = "rateusout";
inline constexpr const char* kWelcomeSound = "sounds/welcome.mp3";
// The title's own greeting, found through the "sounds" search directory.
inline constexpr const char* kTitleWelcomeSound = "welcome.mp3";
inline constexpr const char* kTouchSparkleFile = "particles/moveParticle.plist";
inline constexpr const char* kStoreLinkPrefix = "market://details?id=";
inline constexpr const char* kPackageId = "com.lumbrook.stablestyle";
inline constexpr float kMenuSoundButtonX = 480;
inline constexpr float kMenuSoundButtonY = 50;
inline constexpr int kRateDialogZ = 2;
inline constexpr int kPrivacyZ = 3;
// Where the girl's and the pony's timelines are held before they play.
inline constexpr int kGirlStartFrame = 0;
inline constexpr int kPonyStartFrame = 1;

// --- activity selection ---------------------------------------------------------------------
inline constexpr const char* kSelectionLayerName = "GamePlaySceneSelection";
inline constexpr const char* kSelectionFile = "selection.csb";
inline constexpr const char* kButtonAnimation = "ButtonAni";
inline constexpr const char* kModeChooseSound = "sounds/game-mode-choose.mp3";
// The four activity boards, in the order cleaning, spa, make-up, dress-up.
inline constexpr const char* kBoardNodes[] = {"boards0", "boards1", "boards2", "boards3"};
inline constexpr float kSelectionHomeX = 530;
inline constexpr float kSelectionHomeY = 45;
// Beside the home button, not over it (their pictures are 78 points wide).
inline constexpr float kSelectionSoundButtonX = 615;
inline constexpr float kSelectionSoundButtonY = 45;
// Boards are armed this long after the entry transition.
inline constexpr double kBoardArmingSeconds = 0.5;

}  // namespace stablestyle::shell_names
