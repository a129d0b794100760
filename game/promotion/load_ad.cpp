#include "promotion/load_ad.h"

#include <memory>

#include "promotion/promotion_names.h"
#include "promotion/promotion_owner.h"
#include "promotion/root.h"
#include "stage/actions.h"
#include "stage/event_listener.h"
#include "stage/menu.h"
#include "stage/progress_bar.h"
#include "stage/sprite.h"
#include "stage/stage.h"

namespace stablestyle {

using namespace promotion_names;

namespace {

// Drawn over the screen and its banner, the overlay claims and swallows every touch while it is
// up, so nothing that it hides answers one (the banner's multi-touch listener sees only
// unswallowed touches): no link of a banner not yet drawn is opened.
void takeEveryTouch(stage::Stage& stage, stage::Node* overlay) {
  auto listener = stage::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](stage::Touch*) { return true; };
  stage.dispatcher().addEventListenerWithSceneGraphPriority(listener, overlay);
}

}  // namespace

stage::Size loadAd::visibleSize() const {
  const stage::View* view = stage().view();
  return view != nullptr ? view->visibleSize() : stage::Size{960, 640};
}

void loadAd::loadInterAd(stage::Node* layer, stage::Menu* menu) {
  // The layer must not be null and has to outlive the overlay, since removeOverlay uses it again;
  // the menu may be null.
  hostLayer = layer;
  hostMenu = menu;
  showImage();
}

void loadAd::showImage() {
  auto backdrop = stage::Sprite::create(stage(), kOverlayBackdropPicture);
  backdrop->setName(kOverlayNode);
  backdrop->setPosition(0, 0);
  backdrop->setAnchorPoint({0, 0});
  overlayBackdrop = backdrop.get();
  hostLayer->addChild(backdrop, kOverlayLocalZ);
  takeEveryTouch(stage(), overlayBackdrop);

  stage().settings().setBool(kBigBannerLoadKey, false);
  if (hostMenu != nullptr) hostMenu->setEnabled(false);
  rootOf(stage()).loadAds(kFullScreenPlacement);

  const stage::Size visible = visibleSize();
  barPosition = {visible.width / 2, visible.height / 2 - 34 * visible.height / 100};
  stage().settings().setBool(kIsOnLoadingKey, true);

  auto strip = stage::Sprite::create(stage(), kOverlayStripPicture);
  strip->setName(kOverlayStripNode);
  strip->setPosition(barPosition);
  overlayStrip = strip.get();
  overlayBackdrop->addChild(strip, 3);

  auto bar = stage::ProgressBar::create(stage::Sprite::create(stage(), kOverlayBarPicture));
  bar->setName(kOverlayBarNode);
  bar->setBarChangeRate({1, 0});
  bar->setMidpoint({0, 0.5f});
  bar->setPercentage(0);
  bar->setPosition(barPosition);
  overlayBar = bar.get();
  overlayBackdrop->addChild(bar, 5);

  const int useCase = stage().settings().getInt(kUseCaseKey, 2);
  stage().settings().setInt(kLoadKey, 1);
  const int fillSeconds = stage().settings().getInt(kLoadKey, 5);
  const int showSeconds = stage().settings().getInt(kShowKey, 1);
  // Any other use case leaves the overlay up with nothing timed.
  if (useCase != 1 && useCase != 2) return;
  fillBar(static_cast<float>(fillSeconds));
  stage::after(hostLayer, showSeconds + 1.0,
               [&stage = stage()] { rootOf(stage).showAds(kFullScreenPlacement); });
}

void loadAd::fillBar(float fillSeconds) {
  overlayBar->runAction(stage::Sequence::create(
      stage::DelayTime::create(1.0), stage::ProgressTo::create(fillSeconds, 100),
      stage::CallFunc::create([this] { stage().settings().setBool(kIsOnLoadingKey, false); }),
      stage::CallFunc::create([this] { stage().log().debug("i am back form hell"); }),
      stage::DelayTime::create(0.2), stage::CallFunc::create([this] { removeOverlay(); })));
}

void loadAd::removeOverlay() {
  // This runs inside the bar's own action; the stage keeps the nodes of the frame's walk and
  // the stepping action alive until the step is over.
  hostLayer->removeChild(overlayBackdrop);
  overlayBackdrop = nullptr;
  // The strip and the bar are children of the backdrop and leave with it, so their pointers must
  // not be used after this.
  overlayStrip = nullptr;
  overlayBar = nullptr;
  if (hostMenu != nullptr) hostMenu->setEnabled(true);
  stage().settings().setBool(kBigBannerLoadKey, true);
}

}  // namespace stablestyle
