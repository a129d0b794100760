#pragma once
// The cleaning activity (activity number 1): a house put right in ten guided steps with the
// pony looking on. Two loose items are put back, two nails driven in and hammered, the walls
// painted in a chosen colour, six pieces of rubbish thrown into the bin, dust and a spider web
// rubbed away and a bee sprayed off; then the level-up pop-up is shown.

#include <array>
#include <memory>
#include <string>

#include "activities/activity_scene.h"
#include "activities/cleaning_names.h"

namespace stage {
class Node;
class PhysicsWorld;
class Scene;
class Stage;
class Timeline;
}  // namespace stage

namespace stablestyle {

class GamePlaySceneCleaning : public ActivityScene {
 public:
  explicit GamePlaySceneCleaning(stage::Stage& stage);
  // A new scene on `stage` with a physics world holding a new cleaning layer.
  static std::shared_ptr<stage::Scene> scene(stage::Stage& stage);
  // A new cleaning layer on `stage` for `world`, or null when its set-up fails.
  static std::shared_ptr<GamePlaySceneCleaning> create(stage::Stage& stage,
                                                       stage::PhysicsWorld* world);

 protected:
  void initActivity() override;
  void startPlay() override;
  bool touchDownPlay(stage::Vec2 scenePoint, stage::Vec2 worldPoint) override;
  void touchMovePlay(stage::Vec2 scenePoint) override;
  void touchUpPlay(stage::Vec2 scenePoint) override;

 private:
  static constexpr int kItemCount = cleaning_names::kItemCount;
  static constexpr int kToolCount = cleaning_names::kToolCount;
  static constexpr int kSwatchCount = cleaning_names::kSwatchCount;
  static constexpr int kRubbishCount = cleaning_names::kRubbishCount;

  // The kinds of object a finger can hold; the current item, tool or piece says which one.
  enum class Held { item, tool, secondNail, brush, rubbish };
  static constexpr std::array<Held, 5> kHeldKinds{Held::item, Held::tool, Held::secondNail,
                                                  Held::brush, Held::rubbish};
  // Which kinds were held when a move event came, in the order of kHeldKinds.
  using HeldKinds = std::array<bool, kHeldKinds.size()>;

  void lookUpNodes();

  // Touch-down: each returns true when it claims the touch.
  bool pickLooseItem(stage::Vec2 p);
  bool pickTool(stage::Vec2 p);
  bool pickSecondNail(stage::Vec2 p);
  bool pickBrush(stage::Vec2 p);
  void pickSwatches(stage::Vec2 worldPoint);
  void pickRubbish(stage::Vec2 p);
  void openColourGrid();
  void openDustbin();
  void chooseColour(int swatch);

  // Rows of the start and of the steps that arm the next object.
  void armPot();
  void armRubbish();
  void colourChosen();
  void armBrush();

  // The held object: its node, whether it is held, where it rests.
  bool isHeld(Held kind) const;
  stage::Node* heldNode(Held kind) const;
  stage::Vec2 heldHome(Held kind) const;
  // The drag rule, and the way home (a drag into the top band or a lift).
  void dragOrCancel(Held kind, stage::Vec2 p);
  void sendHome(Held kind);
  void letGo(Held kind);
  void restoreAfterFlight(Held kind);
  void restoreItem();
  void restoreTool();
  void restoreBrush();
  void restoreSecondNail();
  void restoreRubbish();

  // Target tests of a move event, in their order, for the objects held when it came (one that
  // the drag rule has just sent home included).
  void testTargets(const HeldKinds& held);
  void testBrushOverPaint();
  void testWiperOverDirt(int tool, stage::Node* target, const char* rubSound);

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
  void rubPaint();
  void paintComplete();
  void dropRubbish(int piece);
  void checkRubbish();
  void rubDirt(int tool, stage::Node* target, const char* rubSound);
  void dirtClean(int tool, stage::Node* target);
  void sprayBee();
  void startSpraying();
  void beeGone();
  void theEnd();

  // Shared pieces of the steps.
  void playOnTouch(const std::string& animation);
  void playRoot(const std::string& animation, bool loop);
  void celebrate();
  void praise();
  void celebrateAndPraise();
  void showToolAttention(int tool);
  // The scene takes touches again and `tool` is the next to use.
  void armTool(int tool);
  void flyHome(stage::Node* node, stage::Vec2 home);
  stage::Node* toolDirtOf(int tool) const;
  void hideToolDirt();

  std::array<stage::Node*, kItemCount> looseItems{};
  std::array<stage::Node*, kItemCount> itemShadows{};
  std::array<stage::Node*, kToolCount> toolButtons{};
  std::array<stage::Node*, 2> nails{};
  stage::Node* colourGrid = nullptr;
  std::array<stage::Node*, kSwatchCount> colourSwatches{};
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

  std::array<bool, kToolCount> toolEnabled{};
  std::array<bool, kToolCount> toolDragging{};
  int currentTool = 0;
  std::array<stage::Vec2, kToolCount> toolHome{};
  std::array<int, kToolCount> rubCount{};
  std::array<bool, kItemCount> itemEnabled{};
  std::array<bool, kItemCount> itemDragging{};
  int currentItem = 0;
  std::array<stage::Vec2, kItemCount> itemHome{};
  bool secondNailArmed = false;
  bool secondNailDragging = false;
  bool brushArmed = false;
  bool brushDragging = false;
  std::array<bool, kRubbishCount> rubbishEnabled{};
  std::array<bool, kRubbishCount> rubbishDragging{};
  std::array<bool, kRubbishCount> rubbishDone{};
  int currentRubbish = 0;
  std::array<stage::Vec2, kRubbishCount> rubbishHome{};
};

}  // namespace stablestyle
