#pragma once
// The make-up activity (activity number 3): the player opens one of four categories (eye
// shade, lipstick, eyelashes, lenses), picks an item from the grid and drags the tool that
// appears under the finger onto the pony's face. The brushes and the lipstick fade their colour
// in while they rub over their zone; a lens is placed as soon as it touches the eyes. There is
// no end: next leads to the dress-up, home to the activity selection, and the camera
// photographs the pony.

#include <array>
#include <string>
#include <vector>

#include "activities/held_object.h"
#include "activities/item_grid_scene.h"
#include "activities/make_up_names.h"

namespace stage {
class Node;
class ParticleSystem;
class Sprite;
class Stage;
class Timeline;
}  // namespace stage

namespace stablestyle {

class GamePlaySceneMakeUp : public ItemGridScene {
 public:
  explicit GamePlaySceneMakeUp(stage::Stage& stage);

  // Whether the tool of `category` is held (for tests and the driver's readers).
  bool isHolding(int category) const { return tools[category].held; }
  int rubCountOf(int category) const { return tools[category].rubCount; }

 protected:
  std::vector<std::string> requiredNodes() const override;
  void initActivity() override;
  bool touchDownPlay(stage::Vec2 scenePoint, stage::Vec2 worldPoint) override;
  void touchMovePlay(stage::Vec2 scenePoint) override;
  void touchUpPlay(stage::Vec2 scenePoint) override;
  HeldObject& itemHolder() override;

 private:
  static constexpr int kToolCount = static_cast<int>(make_up_names::kCatalogue.size());

  void lookUpFace();
  void lookUpTools();
  void makeHeldTool(int category);
  void showPickedTool(int category);
  stage::Sprite* faceSprite(const char* path) const;
  // The layer sprites of `category`'s row that a pick restarts.
  void restartLayers(int category, int n);

  // Letting go: the tool disappears and the categories call for the next choice.
  void putAway(int category);
  // A rubbing tool's layers are full, or a lens touched the eyes.
  void finishApplication(int category);
  void finishRub(int category);
  void placeLens();
  // The rows after a finish.
  void lensShines();
  void praiseAndChooseAgain();

  void playHandEmpty(int category);

  using RowSprites = std::array<stage::Sprite*, 2>;

  // The face sprites of each catalogue row: the layers a rub fades in ("Makeupitem0",
  // "Makeupitem1" with "facedown", "Makeupitem2"), the sprites that keep the lipstick
  // ("face1", "Mouth"), and the lens layer "len".
  std::array<RowSprites, kToolCount> layerSprites{};
  std::array<RowSprites, kToolCount> keptSprites{};
  stage::Sprite* lensLayer = nullptr;
  // The tools ("eyeshadeBrush", "lipstick", "eyelashesBrush", "itemMove") and the zones.
  std::array<stage::Sprite*, kToolCount> toolNodes{};
  std::array<stage::Node*, 2> zones{};
  // The held tools by category; dragging and the rub count live in each.
  std::array<HeldObject, kToolCount> tools{};
  stage::Node* handPointer = nullptr;
  stage::Timeline* handTimeline = nullptr;
  stage::ParticleSystem* shineStars = nullptr;
};

}  // namespace stablestyle
