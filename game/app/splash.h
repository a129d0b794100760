#pragma once
// The first scene: clears the promotion state a previous run left in the settings store, locks
// touch, shows the looping loading animation for 3 s and its closing animation for 0.5 s, then
// unlocks touch and changes to the main menu.

#include <memory>

#include "promotion/load_ad.h"
#include "stage/layer.h"

namespace stage {
class Node;
class Scene;
class Stage;
class Timeline;
}  // namespace stage

namespace stablestyle {

class Splash : public stage::Layer, public loadAd {
 public:
  // A new scene holding a new splash layer; making it already writes the ten resets.
  static std::shared_ptr<stage::Scene> scene(stage::Stage& stage);
  explicit Splash(stage::Stage& stage) : loadAd(stage) {}

  bool init() override;

 private:
  void resetPromotionState();
  void showLoading();
  void leaveForMainMenu();

  stage::Node* loadingNode = nullptr;
  stage::Timeline* loadingTimeline = nullptr;
};

}  // namespace stablestyle
