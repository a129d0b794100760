#pragma once
// The dress-up activity (activity number 4): the player opens one of four categories (saddles,
// hats, necklaces, boots), picks an item from the grid and carries it onto the pony; touching
// the category's drop zone, it glides there and the pony wears it. Home leads to the main
// menu; the camera photographs the pony. There is no next button and no end.

#include <array>
#include <string>
#include <vector>

#include "activities/dress_up_names.h"
#include "activities/item_grid_scene.h"

namespace stage {
class Node;
class ParticleSystem;
class Stage;
class Sprite;
class Timeline;
}  // namespace stage

namespace stablestyle {

class GamePlayScenceDressUp : public ItemGridScene {
 public:
  explicit GamePlayScenceDressUp(stage::Stage& stage);

  bool isCarrying() const { return carrier.held; }

 protected:
  std::vector<std::string> requiredNodes() const override;
  void initActivity() override;
  bool touchDownPlay(stage::Vec2 scenePoint, stage::Vec2 worldPoint) override;
  HeldObject& itemHolder() override;

 private:
  void lookUpNodes();
  void setUpCarrier();
  void showPickedItem();
  void putAway();
  void reachZone();
  // The rows after contact: the placement 0.5 s later, the settle step 1.0 s after it.
  void place();
  void settle();
  std::string wornPicture() const;

  stage::Node* itemCarrier = nullptr;
  std::array<stage::Node*, 4> dropZones{};
  std::array<stage::Sprite*, 3> extraLegs{};
  HeldObject carrier;  // the picked item, on its way to its category's drop zone
  std::array<stage::Sprite*, 4> categoryTargets{};
  stage::Node* handPointer = nullptr;
  stage::Timeline* handTimeline = nullptr;
  stage::ParticleSystem* shineStars = nullptr;
};

}  // namespace stablestyle
