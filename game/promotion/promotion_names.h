#pragma once
// Settings keys, node, animation, picture and sound names of the promotion subsystem (the feed
// client, the host bridge, the ad-loading overlay, the banner, the more-apps screen and the exit
// menu), spelled as the game stores and loads them.

#include <cstddef>
#include <string>

#include "services/music_names.h"

namespace stablestyle::promotion_names {

// The feed client's keys, which the banner and the more-apps screen read, are in
// promotion_feed_names.h.

// --- host bridge --------------------------------------------------------------------------
inline constexpr const char* kHostLoadAd = "loadAd";
inline constexpr const char* kHostShowAd = "showAd";
inline constexpr const char* kHostHideAd = "hideAd";
inline constexpr const char* kHostUniqueId = "getUniqueID";
inline constexpr const char* kDefaultDeviceId = "1234567890";
inline constexpr int kBannerPlacement = 1;
inline constexpr int kFullScreenPlacement = 2;

// --- ad-loading overlay -------------------------------------------------------------------
inline constexpr const char* kIsOnLoadingKey = "isOnLoading";
inline constexpr const char* kBigBannerLoadKey = "BigBannerload";
inline constexpr const char* kUseCaseKey = "useCase";
inline constexpr const char* kLoadKey = "load";
inline constexpr const char* kShowKey = "show";
inline constexpr const char* kOverlayBackdropPicture = "promotion/Adloading/bg.png";
inline constexpr const char* kOverlayStripPicture = "promotion/Adloading/strip.png";
inline constexpr const char* kOverlayBarPicture = "promotion/Adloading/bar.png";
inline constexpr const char* kOverlayNode = "loadAd";
inline constexpr const char* kOverlayStripNode = "overlayStrip";
inline constexpr const char* kOverlayBarNode = "overlayBar";
inline constexpr int kOverlayLocalZ = 33;

// --- full-screen banner -------------------------------------------------------------------
inline constexpr const char* kBigBannerCrossKey = "BigBannerCross";
inline constexpr const char* kBannerFile = "promotion/BigBannerland.csb";
inline constexpr const char* kBannerCrossNode = "cross";
inline constexpr const char* kBannerPictureNode = "white";
inline constexpr const char* kBannerShowAnimation = "ShowAdd";
inline constexpr const char* kEmptyAnimation = "Empty";
inline constexpr const char* kBannerLayerName = "BigBannerPromotion";
// Both the banner and the more-apps screen sit at this local z-order over their screen.
inline constexpr int kPromotionLocalZ = 31;

// --- more-apps screen ---------------------------------------------------------------------
inline constexpr const char* kMoreAppClickKey = "MoreAppClick";
inline constexpr const char* kHideTestBannerKey = "hidetestbaanner";
inline constexpr const char* kMoreAppsFile = "promotion/moreappPromotionland.csb";
inline constexpr const char* kMoreAppsCrossNode = "crossbtn";
inline constexpr const char* kMoreAppsNextNode = "nextbtn";
inline constexpr const char* kMoreAppsBackNode = "backbtn";
inline constexpr const char* kFirstPageAnimation = "showScreen";
inline constexpr const char* kSecondPageAnimation = "nextScreen";
inline constexpr const char* kMoreAppsLayerName = "GamePlay";
// "exitAd_" + i: tile i of the more-apps screen.
inline std::string moreAppsTileNode(std::size_t i) { return "exitAd_" + std::to_string(i); }

// --- exit menu ----------------------------------------------------------------------------
using music_names::kExitVisibleKey;
inline constexpr const char* kIsOnMainKey = "isOnMain";
inline constexpr const char* kExitImageReadyKey = "downloadExitImageComplete";
inline constexpr const char* kDimmerFile = "Armatures/black.csb";
inline constexpr const char* kExitPanelFile = "exitMenu.csb";
inline constexpr const char* kExitTextNode = "text";
inline constexpr const char* kExitYesNode = "yes";
inline constexpr const char* kExitNoNode = "no";
inline constexpr const char* kExitInAnimation = "exitIn";
inline constexpr const char* kExitOutAnimation = "exitOut";
inline constexpr const char* kExitMenuLayerName = "exitMenu";
inline constexpr int kExitMenuLocalZ = 30;
inline constexpr float kExitMenuGlobalZ = 10;
// The dimmer and the panel draw above every overlay: the banner and the more-apps screen (3) and
// the level-up pop-up (10).
inline constexpr float kExitPanelGlobalZ = 20;
inline constexpr int kExitKeyPriority = 3;

// --- privacy pop-up -----------------------------------------------------------------------
inline constexpr const char* kPrivacyLoadKey = "privacyload";
inline constexpr const char* kPolicyLayerName = "lorvikPolicy";
inline constexpr const char* kPolicyPanelPicture = "privecypolicy/backPenal.png";
inline constexpr const char* kPolicyBackdropPicture = "privecypolicy/white.png";
inline constexpr const char* kPolicyCrossPicture = "privecypolicy/cross.png";
inline constexpr const char* kPolicyPanelNode = "policyPanel";
inline constexpr const char* kPolicyBackdropNode = "policyBackdrop";
inline constexpr const char* kPolicyPageNode = "policyPage";
inline constexpr const char* kPolicyCrossNode = "policyCross";

// --- the test screen that carries the overlays ---------------------------------------------
inline constexpr const char* kPromotionDemoLayerName = "PromotionDemo";
inline constexpr const char* kPromotionButtonNode = "promotionButton";

}  // namespace stablestyle::promotion_names
