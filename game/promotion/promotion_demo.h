#pragma once
// A test screen that carries the promotion overlays the way the activity scenes do: on entry
// the ad-loading overlay, the banner and the exit menu; a promotion button that opens the
// more-apps screen; "BigBannerCross" and "MoreAppClick" polled every 2 s while play is locked;
// and a next button that moves on to a new test screen, as an activity's next button does.

#include <memory>

#include "promotion/load_ad.h"
#include "stage/layer.h"

namespace stage {
class Scene;
class Sprite;
class Stage;
struct Touch;
}  // namespace stage

namespace stablestyle {

class exitMenu;

class PromotionDemo : public stage::Layer, public loadAd {
 public:
  static std::shared_ptr<stage::Scene> scene(stage::Stage& stage);
  explicit PromotionDemo(stage::Stage& stage) : loadAd(stage) {}

  bool init() override;
  void onEnter() override;

  // The banner gate: play stays locked until the banner's cross was tapped.
  void loadBigBanner();
  // The more-apps gate: play stays locked until the more-apps screen was closed.
  void moreappCheck();

  bool onTouchBegan(stage::Touch* touch);
  bool isBusy() const { return busy; }

 private:
  void openMoreApps();
  void moveOn();

  stage::Sprite* promotionButton = nullptr;
  stage::Sprite* nextButton = nullptr;
  exitMenu* exitMenuLayer = nullptr;
  bool busy = false;
};

}  // namespace stablestyle
