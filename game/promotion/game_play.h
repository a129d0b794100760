#pragma once
// The more-apps screen: up to eleven tiles of the maker's other apps on two pages, with next,
// back and a cross (which stores true under "MoreAppClick"). With the pictures downloaded the
// tiles show them and open the apps' links. The closed screen stays attached.

#include <array>
#include <memory>
#include <vector>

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

class GamePlay : public stage::Layer {
 public:
  static constexpr int kTileCount = 11;

  // A new, fully built more-apps layer on `stage`; both numbers are ignored. Add it at local
  // z-order 31.
  static std::shared_ptr<GamePlay> scene(stage::Stage& stage, int unused1, int unused2);
  explicit GamePlay(stage::Stage& stage) : stage_(stage) {}
  // The stage the screen is made for (non-owning; it outlives the screen).
  stage::Stage& stage() const { return stage_; }

  bool init() override;
  void createAllListener();
  void initGame();

  void onTouchesBegan(const std::vector<stage::Touch*>& touches);
  void onTouchesMoved(const std::vector<stage::Touch*>& touches);
  void onTouchesEnded(const std::vector<stage::Touch*>& touches);
  void onTouchesCancelled(const std::vector<stage::Touch*>& touches);

  bool arePicturesReady() const { return picturesReady; }

 private:
  void closeScreen();
  void closeWithoutCross();
  void openTileLink(int tile);

  stage::Stage& stage_;
  stage::Node* moreAppsRoot = nullptr;
  stage::Timeline* moreAppsTimeline = nullptr;
  stage::Node* closeCross = nullptr;
  stage::Node* nextPageButton = nullptr;
  stage::Node* backPageButton = nullptr;
  std::array<stage::Sprite*, kTileCount> tiles{};
  bool picturesReady = false;
  stage::Vec2 touchPoint{0, 0};
};

}  // namespace stablestyle
