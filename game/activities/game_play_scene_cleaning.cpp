#include "activities/game_play_scene_cleaning.h"

#include "activities/activity_frame_values.h"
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

void GamePlaySceneCleaning::initActivity() {
  lookUpNodes();
  for (int k = 0; k < kRubbishCount; ++k) rubbishHome[k] = rubbishItems[k]->position();
  toolHome[kWebTool] = kWebToolHome;
  toolHome[kSprayTool] = kSprayToolHome;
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

void GamePlaySceneCleaning::startPlay() {
  ponyTimeline->play(kPonyMainAnimation, true);
  TimedSteps(this)
      .after(1.0, [this] { playRoot(kItemComeAnimation, false); })
      .after(1.0, [this] { armPot(); })
      .run();
}

// The items have come in: their rest positions are where the scene file's animation left them.
void GamePlaySceneCleaning::armPot() {
  for (int i = 0; i < kItemCount; ++i) itemHome[i] = looseItems[i]->position();
  playRoot(indexed(kItemAttention, 0), true);
  itemEnabled[0] = true;
}

// --- touch-down ----------------------------------------------------------------------------

bool GamePlaySceneCleaning::touchDownPlay(stage::Vec2 p, stage::Vec2 worldPoint) {
  restartSparkleAt(p);
  if (pickLooseItem(p) || pickTool(p) || pickSecondNail(p) || pickBrush(p)) return true;
  pickSwatches(worldPoint);
  pickRubbish(p);
  return true;
}

bool GamePlaySceneCleaning::pickLooseItem(stage::Vec2 p) {
  for (int i = 0; i < kItemCount; ++i) {
    if (!itemEnabled[i] || !looseItems[i]->boundingBox().contains(p)) continue;
    playEffect(music_names::kSelectionSound, false);
    playOnTouch(indexed(kItemEmpty, i));
    itemShadows[i]->setVisible(true);
    currentItem = i;
    itemDragging[i] = true;
    return true;
  }
  return false;
}

bool GamePlaySceneCleaning::pickTool(stage::Vec2 p) {
  for (int i = 0; i < kToolCount; ++i) {
    if (!toolEnabled[i] || !toolButtons[i]->boundingBox().contains(p)) continue;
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
        toolButtons[i]->setScale(kHeldScale);
        toolDragging[i] = true;
        return true;
      default:  // the nail, the hammer, the web wiper and the spray
        playOnTouch(indexed(kToolEmpty, i));
        currentTool = i;
        toolDragging[i] = true;
        return true;
    }
  }
  return false;
}

void GamePlaySceneCleaning::openColourGrid() {
  playOnTouch(kColourGridCome);
  busy = true;
  TimedSteps(this).after(1.0, [this] { busy = false; }).run();
  toolEnabled[kBrushTool] = false;
}

void GamePlaySceneCleaning::openDustbin() {
  playOnTouch(indexed(kToolEmpty, kDustbinTool));
  TimedSteps(this)
      .after(0.3333, [this] { dustbinTimeline->play(kDustbinCome, false); })
      .after(1.0, [this] { armRubbish(); })
      .run();
  toolEnabled[kDustbinTool] = false;
}

void GamePlaySceneCleaning::armRubbish() {
  dustbinTimeline->play(kRubbishAttention, true);
  rubbishEnabled.fill(true);
}

bool GamePlaySceneCleaning::pickSecondNail(stage::Vec2 p) {
  if (!secondNailArmed || !toolButtons[kNailTool]->boundingBox().contains(p)) return false;
  playEffect(music_names::kSelectionSound, false);
  playOnTouch(kSecondNailEmpty);
  secondNailDragging = true;
  return true;
}

bool GamePlaySceneCleaning::pickBrush(stage::Vec2 p) {
  if (!brushArmed || !toolButtons[kBrushTool]->boundingBox().contains(p)) return false;
  playEffect(music_names::kSelectionSound, false);
  playOnTouch(kBrushEmpty);
  toolButtons[kBrushTool]->setScale(kHeldScale);
  brushDragging = true;
  return true;
}

void GamePlaySceneCleaning::pickSwatches(stage::Vec2 worldPoint) {
  const stage::Vec2 gridPoint = colourGrid->convertToNodeSpace(worldPoint);
  for (int j = 0; j < kSwatchCount; ++j) {
    if (colourSwatches[j]->boundingBox().contains(gridPoint)) chooseColour(j);
  }
}

void GamePlaySceneCleaning::chooseColour(int swatch) {
  busy = true;
  colourSwatches[swatch]->setScale(kChosenSwatchScale);
  if (auto* paint = dynamic_cast<stage::Sprite*>(paintLayer)) {
    paint->setTexture(paintPicture(swatch));
  }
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
  brushArmed = true;
}

void GamePlaySceneCleaning::pickRubbish(stage::Vec2 p) {
  for (int k = 0; k < kRubbishCount; ++k) {
    if (!rubbishEnabled[k] || !rubbishItems[k]->boundingBox().contains(p)) continue;
    playEffect(music_names::kSelectionSound, false);
    dustbinTimeline->stopPlaying();
    dustbinTimeline->play(kHandIndicator, true);
    currentRubbish = k;
    rubbishDragging[k] = true;
    return;
  }
}

// --- shared pieces -----------------------------------------------------------------------------

void GamePlaySceneCleaning::playOnTouch(const std::string& animation) {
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
  const auto n = static_cast<int>(stage().random()() % kPraiseSoundCount);
  playEffect(praiseSound(n).c_str(), false);
}

void GamePlaySceneCleaning::showToolAttention(int tool) {
  playRoot(indexed(kToolAttention, tool), true);
  toolEnabled[tool] = true;
}

void GamePlaySceneCleaning::armTool(int tool) {
  busy = false;
  showToolAttention(tool);
}

void GamePlaySceneCleaning::flyHome(stage::Node* node, stage::Vec2 home) {
  node->runAction(stage::MoveTo::create(kFlightSeconds, home));
}

stage::Node* GamePlaySceneCleaning::toolDirtOf(int tool) const {
  return tool == kDustTool ? toolDirt[0] : toolDirt[1];
}

void GamePlaySceneCleaning::hideToolDirt() {
  for (stage::Node* dirt : toolDirt) dirt->setVisible(false);
}

}  // namespace stablestyle
