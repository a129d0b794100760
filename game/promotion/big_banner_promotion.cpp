/*
 * Building the banner swaps the ad banner for this overlay, and closing it brings the ad banner
 * back. Whether the downloaded picture is ready is read once, during the build, so a download that
 * finishes later neither appears in this banner nor makes its picture tappable. The link, by
 * contrast, is looked up at the moment of the tap.
 */
#include "promotion/big_banner_promotion.h"

#include "promotion/downloaded_picture.h"
#include "promotion/promoted_link.h"
#include "promotion/promotion.h"
#include "promotion/promotion_feed_names.h"
#include "promotion/promotion_names.h"
#include "promotion/promotion_owner.h"
#include "promotion/root.h"
#include "services/music_names.h"
#include "stage/actions.h"
#include "stage/event_listener.h"
#include "stage/scene_files.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace promotion_names;

namespace {

// How far the cross sits below its place in the scene file.
constexpr float kCrossDrop = 90;

}  // namespace

std::shared_ptr<BigBannerPromotion> BigBannerPromotion::scene(stage::Stage& stage, int, int) {
  return stage::createNode<BigBannerPromotion>(stage);
}

bool BigBannerPromotion::init() {
  if (!initOverlay(stage(), kBannerLayerName, "banner")) return false;
  initGame();
  return true;
}

void BigBannerPromotion::initGame() {
  rootOf(stage()).hideAds(kBannerPlacement);
  promotionOf(stage()).callForLinks();
  stage().settings().setBool(kBigBannerCrossKey, false);

  if (!loadOverlay(stage(), kBannerFile, kBannerShowAnimation)) return;
  crossButton = overlayRoot->lookup(kBannerCrossNode);
  if (crossButton != nullptr) {
    // y grows upwards, so a cross at y 600 in the scene file ends at 600 - 90 = 510.
    crossButton->setPosition(crossButton->position().x, crossButton->position().y - kCrossDrop);
  }
  bannerPicture = dynamic_cast<stage::Sprite*>(overlayRoot->lookup(kBannerPictureNode));
  // With no cross node, onTouchDown has nothing that could call closeOverlay, so closing is handed
  // to closeWithoutCross.
  if (crossButton == nullptr) closeWithoutCross(stage());

  pictureReady = stage().settings().getBool(feed_names::kBannerDoneKey, false);
  if (pictureReady && bannerPicture != nullptr) {
    // The second picture of the banner batch is the landscape one.
    showDownloadedPicture(stage(), bannerPicture,
                          stage().settings().getString(feed_names::bannerPathKey(1)));
  }
}

void BigBannerPromotion::onTouchDown(stage::Vec2 point) {
  playEffect(music_names::kSelectionSound, false);
  if (crossButton != nullptr && crossButton->hitTestWhileVisible(point)) closeOverlay();
  // The picture is tested even after a hit on the cross, so a tap where both overlap closes the
  // banner and opens the link. While the exit panel is up, and for 0.1 s after its "no", the
  // stored flag keeps the link shut.
  if (bannerPicture != nullptr && bannerPicture->hitTestWhileVisible(point) &&
      !stage().settings().getBool(kExitVisibleKey, false) && pictureReady) {
    openBannerLink();
  }
}

void BigBannerPromotion::closeOverlay() {
  stage().settings().setBool(kBigBannerCrossKey, true);
  // The delay is tied to this layer, which therefore has to stay in the scene until touch is given
  // back.
  stage::after(this, 0.5, [this] { enableSceneTouch(); });
  if (overlayTimeline != nullptr) overlayTimeline->play(kEmptyAnimation, false);
  rootOf(stage()).loadAds(kBannerPlacement);
  rootOf(stage()).showAds(kBannerPlacement);
}

void BigBannerPromotion::openBannerLink() {
  const std::string link = stage().settings().getString(feed_names::kBannerLinkKey);
  // No stored link, as before the feed has delivered one, makes the tap do nothing.
  if (!link.empty()) openPromotedLink(stage(), link);
}

}  // namespace stablestyle
