#pragma once
// The more-apps screen: up to eleven tiles of the maker's other apps on two pages, with next,
// back and a cross (which stores true under "MoreAppClick"). With the pictures downloaded the
// tiles show them and open the apps' links. The closed screen stays attached.

#include <array>
#include <memory>

#include "promotion/promotion_overlay.h"
#include "stage/geometry.h"

namespace stage {
class Node;
class Sprite;
class Stage;
}  // namespace stage

namespace stablestyle {

class GamePlay : public PromotionOverlay {
 public:
  static constexpr int kTileCount = 11;

  // A new, fully built more-apps layer on `stage`; both numbers are ignored. Add it at local
  // z-order 31.
  static std::shared_ptr<GamePlay> scene(stage::Stage& stage, int unused1, int unused2);
  explicit GamePlay(stage::Stage& stage) : stage_(stage) {}
  // The stage the screen is made for (non-owning; it outlives the screen).
  stage::Stage& stage() const { return stage_; }

  bool init() override;
  void initGame();

  bool arePicturesReady() const { return picturesReady; }

 protected:
  void onTouchDown(stage::Vec2 worldPoint) override;
  // The cross: "MoreAppClick" true, the ad banner back, touch released 0.5 s later.
  void closeOverlay() override;

 private:
  void openTileLink(int tile);

  stage::Stage& stage_;
  stage::Node* closeCross = nullptr;
  stage::Node* nextPageButton = nullptr;
  stage::Node* backPageButton = nullptr;
  std::array<stage::Sprite*, kTileCount> tiles{};
  bool picturesReady = false;
};

}  // namespace stablestyle
