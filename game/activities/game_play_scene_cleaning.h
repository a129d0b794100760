#pragma once
// The cleaning activity (activity number 1): a house put right in ten guided steps with the
// pony looking on. Two loose items are put back, two nails driven in and hammered, the walls
// painted in a chosen colour, six pieces of rubbish thrown into the bin, dust and a spider web
// rubbed away and a bee sprayed off; then the level-up pop-up is shown.

#include <array>
#include <string>
#include <vector>

#include "activities/activity_scene.h"
#include "activities/cleaning_names.h"
#include "activities/swatch_grid.h"

namespace stage {
class Node;
class Stage;
class Timeline;
}  // namespace stage

namespace stablestyle {

class GamePlaySceneCleaning : public ActivityScene {
 public:
  explicit GamePlaySceneCleaning(stage::Stage& stage);

 protected:
  std::vector<std::string> requiredNodes() const override;
  void initActivity() override;
  void startPlay() override;
  bool touchDownPlay(stage::Vec2 scenePoint, stage::Vec2 worldPoint) override;

 private:
  static constexpr int kItemCount = cleaning_names::kItemCount;
  static constexpr int kToolCount = cleaning_names::kToolCount;
  static constexpr int kRubbishCount = cleaning_names::kRubbishCount;

  void lookUpNodes();
  // The held objects: what each must reach, its rub, what letting go of it undoes and what its
  // return restores; and the order of the target tests.
  void setUpHeldObjects();

  void openColourGrid();
  void openDustbin();
  void chooseColour(int swatch);

  // Rows of the start and of the steps that arm the next object.
  void armPot();
  void armRubbish();
  void colourChosen();
  void armBrush();

  // What comes back after a flight home: the scene takes touches again and the object's
  // attention animation plays.
  void restoreItem();
  void restoreTool();
  void restoreBrush();
  void restoreSecondNail();
  void restoreRubbish();

  // Successes of the steps and the rows that follow them.
  void placeItem(int item);
  void armLantern();
  void ponyWatches();
  void armNailBox();
  void driveFirstNail();
  void putNailBoxAway();
  void nailBoxBack();
  void armSecondNail();
  void driveSecondNail();
  void nailBoxBackAgain();
  void hammerNails();
  void paintComplete();
  void dropRubbish(int piece);
  void checkRubbish();
  void dirtClean(int tool);
  void sprayBee();
  void startSpraying();
  void beeGone();

  // Shared pieces of the steps.
  void showToolAttention(int tool);
  // The scene takes touches again and `tool` is the next to use.
  void armTool(int tool);
  void hideToolDirt();

  std::array<stage::Node*, kItemCount> looseItems{};
  std::array<stage::Node*, kItemCount> itemShadows{};
  std::array<stage::Node*, kToolCount> toolButtons{};
  std::array<stage::Node*, 2> nails{};
  SwatchGrid colourGrid;
  stage::Node* paintLayer = nullptr;
  stage::Node* dustTarget = nullptr;
  stage::Node* webTarget = nullptr;
  std::array<stage::Node*, 2> toolDirt{};
  stage::Node* beeTarget = nullptr;
  stage::Node* dustbinPanel = nullptr;
  stage::Node* binNode = nullptr;
  std::array<stage::Node*, kRubbishCount> rubbishItems{};
  stage::Timeline* dustbinTimeline = nullptr;
  stage::Timeline* binTimeline = nullptr;

  // The objects a finger holds: `tools`[i] is `toolButtons`[i], `items`[i] is `looseItems`[i],
  // `rubbish`[k] is `rubbishItems`[k]; the second nail is tool 0 again, the brush tool 2 once a
  // colour is chosen.
  std::array<HeldObject, kToolCount> tools{};
  int currentTool = 0;
  std::array<HeldObject, kItemCount> items{};
  int currentItem = 0;
  HeldObject secondNail;
  HeldObject brush;
  std::array<HeldObject, kRubbishCount> rubbish{};
  std::array<bool, kRubbishCount> rubbishDone{};
  int currentRubbish = 0;
  // The pick steps of a touch-down: the items, tools, second nail and brush; the rubbish.
  std::vector<HeldObject*> pickOrder;
  std::vector<HeldObject*> rubbishPicks;
};

}  // namespace stablestyle
