/*
 * The screen is driven by one lock, busy, and by settings keys that the overlays report through.
 * Entering adds the overlays and locks play; a poll then watches the banner's key and unlocks.
 * Tapping the promotion button locks play again and starts a second poll on the more-apps key.
 * Touches are refused while the lock holds, so no tap can start another poll or leave the screen
 * in the meantime.
 */
#include "promotion/promotion_demo.h"

#include "promotion/big_banner_promotion.h"
#include "promotion/exit_menu.h"
#include "promotion/game_play.h"
#include "promotion/promotion_names.h"
#include "services/music_names.h"
#include "services/poll_until.h"
#include "services/scene_with_layer.h"
#include "stage/actions.h"
#include "stage/event_listener.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/stage.h"

namespace stablestyle {

using namespace promotion_names;

namespace {

constexpr const char* kDemoBackdropPicture = "promotion/demoBackdrop.png";
constexpr const char* kDemoPromotionPicture = "promotion/moreAppsButton.png";
constexpr stage::Vec2 kPromotionButtonPosition{90, 555};
constexpr const char* kNextPicture = "next.png";
constexpr stage::Vec2 kNextButtonPosition{880, 60};
constexpr stage::Vec2 kSoundButtonPosition{80, 60};
// How often a locked screen looks again whether an overlay was closed.
constexpr double kPollSeconds = 2.0;

}  // namespace

std::shared_ptr<stage::Scene> PromotionDemo::scene(stage::Stage& stage) {
  return sceneWithLayer<PromotionDemo>(stage);
}

bool PromotionDemo::init() {
  if (!stage::Layer::init()) return false;
  setName(kPromotionDemoLayerName);
  busy = false;

  auto backdrop = stage::Sprite::create(stage(), kDemoBackdropPicture);
  backdrop->setName("backdrop");
  backdrop->setPosition(480, 320);
  addChild(backdrop, 0);

  auto listener = stage::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](stage::Touch* touch) { return onTouchBegan(touch); };
  stage().dispatcher().addEventListenerWithSceneGraphPriority(listener, this);

  auto button = stage::Sprite::create(stage(), kDemoPromotionPicture);
  button->setName(kPromotionButtonNode);
  button->setPosition(kPromotionButtonPosition);
  // Only a bare pointer is kept for the hit tests, and the local shared pointer ends with init, so
  // the sprite must stay a child of this layer.
  promotionButton = button.get();
  addChild(button, 1);
  auto next = stage::Sprite::create(stage(), kNextPicture);
  next->setName("nextButton");
  next->setPosition(kNextButtonPosition);
  nextButton = next.get();
  addChild(next, 1);
  addSoundButton(kSoundButtonPosition, this);
  return true;
}

void PromotionDemo::onEnter() {
  loadInterAd(this, nullptr);
  addChild(BigBannerPromotion::scene(stage(), 1, 2), kPromotionLocalZ);
  loadBigBanner();
  auto menu = exitMenu::createExitMenu(stage(), nullptr, this);
  if (menu != nullptr) {
    // The menu's global z-order of 10 is above the banner's 3, although its local z-order of 30 is
    // below the banner's 31.
    menu->setGlobalZOrder(kExitMenuGlobalZ);
    exitMenuLayer = menu.get();
    addChild(menu, kExitMenuLocalZ);
  }
  stage::Layer::onEnter();
}

void PromotionDemo::loadBigBanner() {
  busy = true;
  // The check returns false to be asked again and true to end the polling. A banner closed just
  // after one look therefore unlocks play almost 2 s later.
  pollUntil(this, kPollSeconds, [this] {
    if (!stage().settings().getBool(kBigBannerCrossKey, false)) return false;
    busy = false;
    stage().log().debug("promotion demo: banner closed, play is open");
    return true;
  });
}

// Does not take the lock itself: the caller sets busy and clears the key first.
void PromotionDemo::moreappCheck() {
  pollUntil(this, kPollSeconds, [this] {
    if (!stage().settings().getBool(kMoreAppClickKey, false)) return false;
    busy = false;
    return true;
  });
}

bool PromotionDemo::onTouchBegan(stage::Touch* touch) {
  if (!isSceneTouchEnable()) return false;
  if (busy) return false;
  const stage::Vec2 point = touch->getLocation();
  if (promotionButton->hitTest(point)) openMoreApps();
  if (nextButton->hitTest(point)) moveOn();
  // Nothing here is dragged, so the touch goes on to the overlays' listeners.
  return false;
}

void PromotionDemo::openMoreApps() {
  busy = true;
  stopAllEffect();
  playEffect(music_names::kSelectionSound, false);
  // Cleared before the poll starts, since a true left from an earlier visit would unlock play at
  // the first look, with the new screen still open.
  stage().settings().setBool(kMoreAppClickKey, false);
  moreappCheck();
  addChild(GamePlay::scene(stage(), 1, 2), kPromotionLocalZ);
}

void PromotionDemo::moveOn() {
  stopAllEffect();
  disableSceneTouch();
  playEffect(music_names::kSelectionSound, false);
  // The old listeners go before scene() builds the next screen, because its init registers a
  // listener with the same dispatcher and a later sweep would remove that one too.
  stage().dispatcher().removeAllEventListeners();
  runWithInterScene(scene(stage()));
}

}  // namespace stablestyle
