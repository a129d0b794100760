#pragma once
// The full-screen promotion banner: the promoted app of the banner feed over the current
// screen, closed with its cross (which stores true under "BigBannerCross"); a tap on the
// picture opens the app's store link. The closed banner stays attached and keeps listening.

#include <memory>

#include "promotion/promotion_overlay.h"
#include "services/music.h"
#include "stage/geometry.h"

namespace stage {
class Node;
class Sprite;
class Stage;
}  // namespace stage

namespace stablestyle {

class BigBannerPromotion : public PromotionOverlay, public Music {
 public:
  // A new, fully built banner layer on `stage`; both numbers are ignored. Add it at local
  // z-order 31.
  static std::shared_ptr<BigBannerPromotion> scene(stage::Stage& stage, int unused1, int unused2);
  explicit BigBannerPromotion(stage::Stage& stage) : Music(stage) {}

  bool init() override;
  void initGame();

  bool isPictureReady() const { return pictureReady; }

 protected:
  // Every touch-down sounds, also once the banner is closed.
  void onTouchDown(stage::Vec2 worldPoint) override;
  // The cross: "BigBannerCross" true, touch back 0.5 s later, the ad banner back.
  void closeOverlay() override;

 private:
  void openBannerLink();

  stage::Node* crossButton = nullptr;
  stage::Sprite* bannerPicture = nullptr;
  bool pictureReady = false;
};

}  // namespace stablestyle
