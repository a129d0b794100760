/*
 * Sets up the cleaning scene and leads the player from one step to the next. Play moves on through
 * timed rows that start an attention animation and set enabled on the object to be used next. A
 * touch-down goes to the held objects first, then to the swatches and the rubbish. Opening the
 * colour grid or choosing a colour sets busy until the last row of that step clears it. A node
 * added to lookUpNodes() also needs its path in requiredNodes().
 */
#include "activities/game_play_scene_cleaning.h"

#include "activities/activity_frame_values.h"
#include "activities/activity_names.h"
#include "activities/timed_steps.h"
#include "services/music_names.h"
#include "stage/actions.h"
#include "stage/node.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace cleaning_names;

GamePlaySceneCleaning::GamePlaySceneCleaning(stage::Stage& stage)
    : ActivityScene(stage, kCleaningFrame) {}

// Every node that lookUpNodes() takes, as a path below the scene root.
std::vector<std::string> GamePlaySceneCleaning::requiredNodes() const {
  std::vector<std::string> paths;
  auto below = [](const std::string& parent, const std::string& name) {
    return parent + "/" + name;
  };
  for (int i = 0; i < kItemCount; ++i) {
    paths.push_back(indexed(kLooseItemNode, i));
    paths.push_back(indexed(kShadowNode, i));
  }
  for (int i = 0; i < kToolCount; ++i) paths.push_back(indexed(kToolNode, i));
  for (int i = 0; i < 2; ++i) paths.push_back(indexed(kNailNode, i));
  for (int j = 0; j < kSwatchCount; ++j) {
    paths.push_back(below(kColourGridNode, indexed(kSwatchNode, j)));
  }
  for (const char* name : {kPaintNode, kDustNode, kWebNode}) paths.emplace_back(name);
  // kDustNode names three nodes, one below the scene root and one under each of the dust and web
  // tools, so the parent path tells them apart.
  paths.push_back(below(indexed(kToolNode, kDustTool), kDustNode));
  paths.push_back(below(indexed(kToolNode, kWebTool), kDustNode));
  paths.push_back(below(activity_names::kBackdropNode, kBeeNode));
  paths.push_back(below(kDustbinPanelNode, kBinNode));
  for (int k = 0; k < kRubbishCount; ++k) {
    paths.push_back(below(kDustbinPanelNode, indexed(kRubbishNode, k)));
  }
  return paths;
}

void GamePlaySceneCleaning::initActivity() {
  lookUpNodes();
  setUpHeldObjects();
  // These homes are set after setUpHeldObjects(), so they stand over any it gave the two tools.
  tools[kWebTool].home = kWebToolHome;
  tools[kSprayTool].home = kSprayToolHome;
  dustbinTimeline = runTimelineOn(stage(), dustbinPanel, kDustbinFile);
  binTimeline = runTimelineOn(stage(), binNode, kBinFile);
  dustbinTimeline->gotoFrameAndPause(0);
  binTimeline->gotoFrameAndPause(0);
}

void GamePlaySceneCleaning::lookUpNodes() {
  for (int i = 0; i < kItemCount; ++i) {
    looseItems[i] = sceneRoot->lookup(indexed(kLooseItemNode, i));
    itemShadows[i] = sceneRoot->lookup(indexed(kShadowNode, i));
  }
  for (int i = 0; i < kToolCount; ++i) toolButtons[i] = sceneRoot->lookup(indexed(kToolNode, i));
  for (int i = 0; i < 2; ++i) nails[i] = sceneRoot->lookup(indexed(kNailNode, i));
  colourGrid.lookUp(sceneRoot->lookup(kColourGridNode), kSwatchNode, kSwatchCount);
  paintLayer = sceneRoot->lookup(kPaintNode);
  dustTarget = sceneRoot->lookup(kDustNode);
  webTarget = sceneRoot->lookup(kWebNode);
  toolDirt[0] = toolButtons[kDustTool]->lookup(kDustNode);
  toolDirt[1] = toolButtons[kWebTool]->lookup(kDustNode);
  beeTarget = backdrop->lookup(kBeeNode);
  // The bin and the rubbish hang below the panel, so the panel must be looked up first.
  dustbinPanel = sceneRoot->lookup(kDustbinPanelNode);
  binNode = dustbinPanel->lookup(kBinNode);
  for (int k = 0; k < kRubbishCount; ++k)
    rubbishItems[k] = dustbinPanel->lookup(indexed(kRubbishNode, k));
}

void GamePlaySceneCleaning::startPlay() {
  ponyTimeline->play(kPonyMainAnimation, true);
  TimedSteps(this)
      .after(1.0, [this] { playRoot(kItemComeAnimation, false); })
      .after(1.0, [this] { armPot(); })
      .run();
}

// The items have come in: their rest positions are where the scene file's animation left them.
void GamePlaySceneCleaning::armPot() {
  // All homes are read now, though only item 0 is enabled; read during the animation, they would
  // hold a point on the way in.
  for (int i = 0; i < kItemCount; ++i) items[i].home = looseItems[i]->position();
  playRoot(indexed(kItemAttention, 0), true);
  items[0].enabled = true;
}

// --- touch-down ----------------------------------------------------------------------------

// The pick steps in the cleaning's order: the loose items, the tools (the brush and the dustbin
// button only tapped), the second nail and the brush; else the swatches, then the rubbish.
bool GamePlaySceneCleaning::touchDownPlay(stage::Vec2 p, stage::Vec2 worldPoint) {
  restartSparkleAt(p);
  // A picked object ends the handling here, so a swatch or a piece of rubbish under the same
  // finger is not tried.
  if (pickHeldObject(pickOrder, worldPoint)) return true;
  colourGrid.tap(worldPoint, [this](int swatch) { chooseColour(swatch); });
  pickHeldObject(rubbishPicks, worldPoint);
  // Claimed even when nothing was hit.
  return true;
}

void GamePlaySceneCleaning::openColourGrid() {
  playRootFromStop(kColourGridCome);
  busy = true;
  TimedSteps(this).after(1.0, [this] { busy = false; }).run();
  // Switched off so that the button does not open the grid again; once a colour is chosen, the
  // same node is picked through brush, which armBrush() enables.
  tools[kBrushTool].enabled = false;
}

void GamePlaySceneCleaning::openDustbin() {
  // The panel starts to come in after 0.3333 s, and armRubbish() enables the pieces at 1.3333 s.
  TimedSteps(this)
      .after(0.3333, [this] { dustbinTimeline->play(kDustbinCome, false); })
      .after(1.0, [this] { armRubbish(); })
      .run();
  tools[kDustbinTool].enabled = false;
}

void GamePlaySceneCleaning::armRubbish() {
  dustbinTimeline->play(kRubbishAttention, true);
  // Enabled together, so the pieces may be taken in any order.
  for (HeldObject& piece : rubbish) piece.enabled = true;
}

// The swatch number also selects the pictures: swatch 2 takes paintPicture(2) and brushPicture(2),
// so grid and pictures must keep one order. busy lasts 2.0 s, through colourChosen() at 1.0 s
// until armBrush().
void GamePlaySceneCleaning::chooseColour(int swatch) {
  busy = true;
  colourGrid.swatch(swatch)->setScale(kChosenSwatchScale);
  if (auto* paint = dynamic_cast<stage::Sprite*>(paintLayer)) {
    paint->setTexture(paintPicture(swatch));
  }
  if (auto* brushButton = dynamic_cast<stage::Sprite*>(toolButtons[kBrushTool])) {
    brushButton->setTexture(brushPicture(swatch));
  }
  TimedSteps(this).after(1.0, [this] { colourChosen(); }).after(1.0, [this] { armBrush(); }).run();
}

void GamePlaySceneCleaning::colourChosen() {
  restartFinishBurst();
  playRoot(kColourGridOut, false);
  praise();
}

void GamePlaySceneCleaning::armBrush() {
  busy = false;
  playRoot(kBrushAttention, true);
  brush.enabled = true;
}

// --- shared pieces -----------------------------------------------------------------------------

void GamePlaySceneCleaning::showToolAttention(int tool) {
  // Leaves busy as it is; armTool() is the variant that also clears it.
  playRoot(indexed(kToolAttention, tool), true);
  tools[tool].enabled = true;
}

void GamePlaySceneCleaning::armTool(int tool) {
  busy = false;
  showToolAttention(tool);
}

void GamePlaySceneCleaning::hideToolDirt() {
  // The dirt on both tools goes, whichever of them was used.
  for (stage::Node* dirt : toolDirt) dirt->setVisible(false);
}

}  // namespace stablestyle
