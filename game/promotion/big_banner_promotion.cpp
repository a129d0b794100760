#include "promotion/big_banner_promotion.h"

#include "promotion/all_touches_listener.h"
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
  if (!stage::Layer::init()) return false;
  setName(kBannerLayerName);
  createAllListener();
  return true;
}

void BigBannerPromotion::createAllListener() {
  listenToAllTouches(this);
  initGame();
}

void BigBannerPromotion::initGame() {
  rootOf(stage()).hideAds(kBannerPlacement);
  promotionOf(stage()).callForLinks();
  stage().settings().setBool(kBigBannerCrossKey, false);

  auto root = stage::loadSceneNode(stage(), kBannerFile);
  if (root == nullptr) {
    closeWithoutCross();
    return;
  }
  root->setPosition(480, 320);
  root->setAnchorPoint({0.5f, 0.5f});
  root->setGlobalZOrder(3);
  bannerRoot = root.get();
  addChild(root, 0);
  auto timeline = stage::loadTimeline(stage(), kBannerFile);
  bannerTimeline = timeline.get();
  bannerRoot->runAction(timeline);
  bannerTimeline->gotoFrameAndPause(0);
  bannerTimeline->play(kBannerShowAnimation, false);

  crossButton = bannerRoot->lookup(kBannerCrossNode);
  if (crossButton != nullptr) {
    crossButton->setPosition(crossButton->position().x, crossButton->position().y - kCrossDrop);
  }
  bannerPicture = dynamic_cast<stage::Sprite*>(bannerRoot->lookup(kBannerPictureNode));
  if (crossButton == nullptr) closeWithoutCross();

  pictureReady = stage().settings().getBool(feed_names::kBannerDoneKey, false);
  if (pictureReady && bannerPicture != nullptr) {
    // The second picture of the banner batch is the landscape one.
    showDownloadedPicture(stage(), bannerPicture,
                          stage().settings().getString(feed_names::bannerPathKey(1)));
  }
}

void BigBannerPromotion::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
  if (touches.empty() || bannerRoot == nullptr) return;
  const stage::Vec2 point = touches.front()->getLocation();
  // Every touch-down that reaches the banner sounds, also once it is closed.
  playEffect(music_names::kSelectionSound, false);
  if (crossButton != nullptr && crossButton->hitTestWhileVisible(point)) closeBanner();
  if (bannerPicture != nullptr && bannerPicture->hitTestWhileVisible(point) &&
      !stage().settings().getBool(kExitVisibleKey, false) && pictureReady) {
    openBannerLink();
  }
}

void BigBannerPromotion::onTouchesMoved(const std::vector<stage::Touch*>& touches) {
  if (!touches.empty()) touchPoint = touches.front()->getLocation();
}

void BigBannerPromotion::onTouchesEnded(const std::vector<stage::Touch*>& touches) {
  if (!touches.empty()) touchPoint = touches.front()->getLocation();
}

void BigBannerPromotion::onTouchesCancelled(const std::vector<stage::Touch*>&) {}

void BigBannerPromotion::closeBanner() {
  stage().settings().setBool(kBigBannerCrossKey, true);
  stage::after(this, 0.5, [this] { enableSceneTouch(); });
  if (bannerTimeline != nullptr) bannerTimeline->play(kEmptyAnimation, false);
  rootOf(stage()).loadAds(kBannerPlacement);
  rootOf(stage()).showAds(kBannerPlacement);
}

// A banner without a cross could never be closed and would hold the screen below for good.
void BigBannerPromotion::closeWithoutCross() {
  stage().log().warning("banner: no cross to close it with, closed at once");
  closeBanner();
}

void BigBannerPromotion::openBannerLink() {
  const std::string link = stage().settings().getString(feed_names::kBannerLinkKey);
  if (!link.empty()) openPromotedLink(stage(), link);
}

}  // namespace stablestyle
