#pragma once
// The full-screen promotion banner: the promoted app of the banner feed over the current
// screen, closed with its cross (which stores true under "BigBannerCross"); a tap on the
// picture opens the app's store link. The closed banner stays attached and keeps listening.

#include <memory>
#include <vector>

#include "services/music.h"
#include "stage/geometry.h"
#include "stage/layer.h"

namespace stage {
class Node;
class Sprite;
class Stage;
class Timeline;
struct Touch;
}  // namespace stage

namespace stablestyle {

class BigBannerPromotion : public stage::Layer, public Music {
 public:
  // A new, fully built banner layer on `stage`; both numbers are ignored. Add it at local
  // z-order 31.
  static std::shared_ptr<BigBannerPromotion> scene(stage::Stage& stage, int unused1, int unused2);
  explicit BigBannerPromotion(stage::Stage& stage) : Music(stage) {}

  bool init() override;
  void createAllListener();
  void initGame();

  void onTouchesBegan(const std::vector<stage::Touch*>& touches);
  void onTouchesMoved(const std::vector<stage::Touch*>& touches);
  void onTouchesEnded(const std::vector<stage::Touch*>& touches);
  void onTouchesCancelled(const std::vector<stage::Touch*>& touches);

  bool isPictureReady() const { return pictureReady; }

 private:
  void closeBanner();
  void closeWithoutCross();
  void openBannerLink();

  stage::Node* bannerRoot = nullptr;
  stage::Timeline* bannerTimeline = nullptr;
  stage::Node* crossButton = nullptr;
  stage::Sprite* bannerPicture = nullptr;
  bool pictureReady = false;
  stage::Vec2 touchPoint{0, 0};
};

}  // namespace stablestyle
