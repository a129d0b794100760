/*
 * Guides the player through the cleaning steps by switching objects on one after another. An
 * object can be picked only while its `enabled` flag is set, and a touch-down looks for such an
 * object under the finger, marks it `held` and swaps the looping attention animation for a single
 * one. Timed steps then arm what comes next, and some set `busy` until their animation has run.
 * Loose items, tools, the second nail, the brush and the rubbish all follow this scheme, while the
 * colour swatches are simply tapped.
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

std::shared_ptr<stage::Scene> GamePlaySceneCleaning::scene(stage::Stage& stage) {
  return makeScene<GamePlaySceneCleaning>(stage);
}

std::shared_ptr<GamePlaySceneCleaning> GamePlaySceneCleaning::create(stage::Stage& stage,
                                                                     stage::PhysicsWorld* world) {
  return makeLayer<GamePlaySceneCleaning>(stage, world);
}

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
  // Both wipers have a child with the same name as the dust node at the scene root, so only the
  // parent path tells the three apart. The web tool's child uses the dust name too.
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
  // Comes first because the two timelines below run on nodes that it finds.
  lookUpNodes();
  setUpHeldObjects();
  // These two homes are constants. Those of the loose items are read in armPot(), after the items
  // have come in.
  tools[kWebTool].home = kWebToolHome;
  tools[kSprayTool].home = kSprayToolHome;
  dustbinTimeline = runTimelineOn(stage(), dustbinPanel, kDustbinFile);
  binTimeline = runTimelineOn(stage(), binNode, kBinFile);
  dustbinTimeline->gotoFrameAndPause(0);
  binTimeline->gotoFrameAndPause(0);
}

// Parents are looked up before their children: the colour grid before its swatches, the tool
// buttons before their dirt, and the dustbin panel before the bin and the rubbish. Keep that
// order, since each child is found through the stored parent pointer.
void GamePlaySceneCleaning::lookUpNodes() {
  for (int i = 0; i < kItemCount; ++i) {
    looseItems[i] = sceneRoot->lookup(indexed(kLooseItemNode, i));
    itemShadows[i] = sceneRoot->lookup(indexed(kShadowNode, i));
  }
  for (int i = 0; i < kToolCount; ++i) toolButtons[i] = sceneRoot->lookup(indexed(kToolNode, i));
  for (int i = 0; i < 2; ++i) nails[i] = sceneRoot->lookup(indexed(kNailNode, i));
  colourGrid = sceneRoot->lookup(kColourGridNode);
  for (int j = 0; j < kSwatchCount; ++j)
    colourSwatches[j] = colourGrid->lookup(indexed(kSwatchNode, j));
  paintLayer = sceneRoot->lookup(kPaintNode);
  dustTarget = sceneRoot->lookup(kDustNode);
  webTarget = sceneRoot->lookup(kWebNode);
  toolDirt[0] = toolButtons[kDustTool]->lookup(kDustNode);
  toolDirt[1] = toolButtons[kWebTool]->lookup(kDustNode);
  beeTarget = backdrop->lookup(kBeeNode);
  dustbinPanel = sceneRoot->lookup(kDustbinPanelNode);
  binNode = dustbinPanel->lookup(kBinNode);
  for (int k = 0; k < kRubbishCount; ++k)
    rubbishItems[k] = dustbinPanel->lookup(indexed(kRubbishNode, k));
}

// The items start to come in at 1.0 s and armPot() runs at 2.0 s. Until then no loose item is
// enabled here.
void GamePlaySceneCleaning::startPlay() {
  ponyTimeline->play(kPonyMainAnimation, true);
  TimedSteps(this)
      .after(1.0, [this] { playRoot(kItemComeAnimation, false); })
      .after(1.0, [this] { armPot(); })
      .run();
}

// The items have come in: their rest positions are where the scene file's animation left them.
void GamePlaySceneCleaning::armPot() {
  for (int i = 0; i < kItemCount; ++i) items[i].home = looseItems[i]->position();
  playRoot(indexed(kItemAttention, 0), true);
  // Only item 0 can be picked now. pickLooseItem() passes over the rest until their own flags are
  // set.
  items[0].enabled = true;
}

// --- touch-down ----------------------------------------------------------------------------

bool GamePlaySceneCleaning::touchDownPlay(stage::Vec2 p, stage::Vec2 worldPoint) {
  restartSparkleAt(p);
  // The first pick that succeeds ends the chain, so one touch never takes two held objects. A tap
  // that only opens the colour grid or the dustbin counts as no pick, and the later tests still
  // run.
  if (pickLooseItem(p) || pickTool(p) || pickSecondNail(p) || pickBrush(p)) return true;
  pickSwatches(worldPoint);
  pickRubbish(p);
  // The touch is claimed even when nothing was hit.
  return true;
}

bool GamePlaySceneCleaning::pickLooseItem(stage::Vec2 p) {
  for (int i = 0; i < kItemCount; ++i) {
    // Where boxes overlap, the enabled item with the lowest index wins.
    if (!items[i].enabled || !looseItems[i]->boundingBox().contains(p)) continue;
    playEffect(music_names::kSelectionSound, false);
    playOnTouch(indexed(kItemEmpty, i));
    itemShadows[i]->setVisible(true);
    currentItem = i;
    items[i].held = true;
    return true;
  }
  return false;
}

bool GamePlaySceneCleaning::pickTool(stage::Vec2 p) {
  for (int i = 0; i < kToolCount; ++i) {
    if (!tools[i].enabled || !toolButtons[i]->boundingBox().contains(p)) continue;
    playEffect(music_names::kSelectionSound, false);
    switch (i) {  // the brush and the dustbin button are only tapped: the scan goes on
      case kBrushTool:
        openColourGrid();
        continue;
      case kDustbinTool:
        openDustbin();
        continue;
      case kDustTool:
        playOnTouch(indexed(kToolEmpty, i));
        currentTool = i;
        // Among the tools picked here only this one changes size when held; pickBrush() does the
        // same for the brush.
        toolButtons[i]->setScale(kHeldScale);
        tools[i].held = true;
        return true;
      default:  // the nail, the hammer, the web wiper and the spray
        playOnTouch(indexed(kToolEmpty, i));
        currentTool = i;
        tools[i].held = true;
        return true;
    }
  }
  return false;
}

void GamePlaySceneCleaning::openColourGrid() {
  playOnTouch(kColourGridCome);
  busy = true;
  TimedSteps(this).after(1.0, [this] { busy = false; }).run();
  // Stops a second tap from opening the grid again. The same button answers once more, through
  // pickBrush(), when armBrush() has set `brush.enabled`.
  tools[kBrushTool].enabled = false;
}

// The panel starts to come in 0.3333 s after the tap and the rubbish is armed 1.0 s later, at
// about 1.33 s. The pieces cannot be picked before that, as their flags are still off.
void GamePlaySceneCleaning::openDustbin() {
  playOnTouch(indexed(kToolEmpty, kDustbinTool));
  TimedSteps(this)
      .after(0.3333, [this] { dustbinTimeline->play(kDustbinCome, false); })
      .after(1.0, [this] { armRubbish(); })
      .run();
  tools[kDustbinTool].enabled = false;
}

void GamePlaySceneCleaning::armRubbish() {
  dustbinTimeline->play(kRubbishAttention, true);
  // All pieces are enabled together, so the player may take them in any order.
  for (HeldObject& piece : rubbish) piece.enabled = true;
}

bool GamePlaySceneCleaning::pickSecondNail(stage::Vec2 p) {
  // The second nail has no button of its own and shares that of the nail tool. pickTool() runs
  // earlier, so this test is reached only when it did not claim the touch.
  if (!secondNail.enabled || !toolButtons[kNailTool]->boundingBox().contains(p)) return false;
  playEffect(music_names::kSelectionSound, false);
  playOnTouch(kSecondNailEmpty);
  secondNail.held = true;
  return true;
}

bool GamePlaySceneCleaning::pickBrush(stage::Vec2 p) {
  if (!brush.enabled || !toolButtons[kBrushTool]->boundingBox().contains(p)) return false;
  playEffect(music_names::kSelectionSound, false);
  playOnTouch(kBrushEmpty);
  toolButtons[kBrushTool]->setScale(kHeldScale);
  brush.held = true;
  return true;
}

void GamePlaySceneCleaning::pickSwatches(stage::Vec2 worldPoint) {
  // The swatches are children of the colour grid and their boxes are in its coordinates, so the
  // world point is converted before the test.
  const stage::Vec2 gridPoint = colourGrid->convertToNodeSpace(worldPoint);
  for (int j = 0; j < kSwatchCount; ++j) {
    if (colourSwatches[j]->boundingBox().contains(gridPoint)) chooseColour(j);
  }
}

// Both pictures change at once, then colourChosen() follows at 1.0 s and armBrush() at 2.0 s.
// `busy` stays set for the whole two seconds, and armBrush() clears it.
void GamePlaySceneCleaning::chooseColour(int swatch) {
  busy = true;
  colourSwatches[swatch]->setScale(kChosenSwatchScale);
  if (auto* paint = dynamic_cast<stage::Sprite*>(paintLayer)) {
    paint->setTexture(paintPicture(swatch));
  }
  // Inside this block `brush` is the button's sprite and hides the member of the same name, which
  // is the held object.
  if (auto* brush = dynamic_cast<stage::Sprite*>(toolButtons[kBrushTool])) {
    brush->setTexture(brushPicture(swatch));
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

void GamePlaySceneCleaning::pickRubbish(stage::Vec2 p) {
  for (int k = 0; k < kRubbishCount; ++k) {
    if (!rubbish[k].enabled || !rubbishItems[k]->boundingBox().contains(p)) continue;
    playEffect(music_names::kSelectionSound, false);
    // The attention loop that armRubbish() started runs on the dustbin's timeline, not the root
    // one, so playOnTouch() would not stop it.
    dustbinTimeline->stopPlaying();
    dustbinTimeline->play(kHandIndicator, true);
    currentRubbish = k;
    rubbish[k].held = true;
    // Leaves after the first hit, so a touch takes one piece even where several overlap.
    return;
  }
}

// --- shared pieces -----------------------------------------------------------------------------

void GamePlaySceneCleaning::playOnTouch(const std::string& animation) {
  // Ends whatever loop is running, such as the attention animation of the object just touched,
  // before the single animation starts. playRoot() makes no such stop.
  rootTimeline->stopPlaying();
  rootTimeline->play(animation, false);
}

void GamePlaySceneCleaning::playRoot(const std::string& animation, bool loop) {
  rootTimeline->play(animation, loop);
}

// The finish burst and the completion sound that end a step.
void GamePlaySceneCleaning::celebrate() {
  restartFinishBurst();
  playEffect(kCompletionSound, false);
}

void GamePlaySceneCleaning::celebrateAndPraise() {
  celebrate();
  praise();
}

void GamePlaySceneCleaning::praise() {
  // The temporary string lives until the call returns, so the pointer from c_str() is valid during
  // the call but must not be kept.
  playEffect(praiseSound(randomBelow(kPraiseSoundCount)).c_str(), false);
}

// Animation and flag go together, so the object that draws attention is also the one that can be
// picked. `busy` is left alone here; a step that has set it goes through armTool().
void GamePlaySceneCleaning::showToolAttention(int tool) {
  playRoot(indexed(kToolAttention, tool), true);
  tools[tool].enabled = true;
}

void GamePlaySceneCleaning::armTool(int tool) {
  busy = false;
  showToolAttention(tool);
}

void GamePlaySceneCleaning::hideToolDirt() {
  // Clears the dirt from the dust and web tools together, whichever of them was used.
  for (stage::Node* dirt : toolDirt) dirt->setVisible(false);
}

}  // namespace stablestyle
