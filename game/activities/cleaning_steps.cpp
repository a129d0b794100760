// The successes of the cleaning activity's ten steps and what each one arms next. Each
// TimedSteps chain is the "Then" of one row of the step table: every delay counts from the row
// before it; a row of several actions is one function named for what it brings.

#include "activities/game_play_scene_cleaning.h"
#include "activities/timed_steps.h"
#include "app/level_up.h"
#include "stage/actions.h"
#include "stage/node.h"
#include "stage/particle_system.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace cleaning_names;

// Steps 1 and 2: a loose item put on its place.
void GamePlaySceneCleaning::placeItem(int item) {
  itemDragging[item] = false;
  itemEnabled[item] = false;
  busy = true;
  playRoot(indexed(kItemDrop, item), false);
  itemShadows[item]->setVisible(false);
  playEffect(kPutThingsSound, false);
  if (item == 0) {
    TimedSteps(this)
        .after(1.0, [this] { celebrate(); })  // the burst and the completion sound
        .after(2.0, [this] { armLantern(); })
        .run();
    return;
  }
  TimedSteps(this)
      .after(1.0, [this] { celebrate(); })
      .after(2.0, [this] { ponyWatches(); })
      .after(0.3, [this] { playRoot(kButtonCome, false); })
      .after(1.0, [this] { armNailBox(); })
      .run();
}

void GamePlaySceneCleaning::armLantern() {
  praise();
  busy = false;
  playRoot(indexed(kItemAttention, 1), true);
  itemEnabled[1] = true;
}

void GamePlaySceneCleaning::ponyWatches() {
  praise();
  busy = false;
  ponyTimeline->stopPlaying();
  ponyTimeline->play(kPonyEmptyAnimation, false);
}

// The tools have come in: their rest positions are where the scene file puts them.
void GamePlaySceneCleaning::armNailBox() {
  for (int i = 0; i <= kDustTool; ++i) toolHome[i] = toolButtons[i]->position();
  showToolAttention(kNailTool);
}

// Step 3: the first nail.
void GamePlaySceneCleaning::driveFirstNail() {
  toolDragging[kNailTool] = false;
  toolEnabled[kNailTool] = false;
  busy = true;
  putNailBoxAway();
  playRoot(indexed(kNailApply, 0), false);
  playEffect(kNailDropSound, false);
  TimedSteps(this)
      .after(1.0, [this] { nailBoxBack(); })
      .after(2.0, [this] { armSecondNail(); })
      .run();
}

void GamePlaySceneCleaning::putNailBoxAway() {
  toolButtons[kNailTool]->setVisible(false);
  toolButtons[kNailTool]->setPosition(toolHome[kNailTool]);
}

void GamePlaySceneCleaning::nailBoxBack() {
  toolButtons[kNailTool]->setVisible(true);
  celebrate();
  praise();
}

void GamePlaySceneCleaning::armSecondNail() {
  busy = false;
  playRoot(kSecondNailAttention, true);
  secondNailArmed = true;
}

// Step 4: the second nail.
void GamePlaySceneCleaning::driveSecondNail() {
  busy = true;
  secondNailArmed = false;
  secondNailDragging = false;
  putNailBoxAway();
  playRoot(indexed(kNailApply, 1), false);
  playEffect(kNailDropSound, false);
  TimedSteps(this)
      .after(1.0, [this] { nailBoxBackAgain(); })
      .after(2.0, [this] { armTool(kHammerTool); })
      .run();
}

// The same as nailBoxBack, the completion sound first.
void GamePlaySceneCleaning::nailBoxBackAgain() {
  playEffect(kCompletionSound, false);
  toolButtons[kNailTool]->setVisible(true);
  restartFinishBurst();
  praise();
}

// Step 5: the hammer on the first nail.
void GamePlaySceneCleaning::hammerNails() {
  toolDragging[kHammerTool] = false;
  toolEnabled[kHammerTool] = false;
  busy = true;
  playRoot(kHammerWorking, false);
  TimedSteps(this)
      .after(0.5, [this] { playEffect(kHammerSound, false); })
      .after(1.5, [this] { stopAllEffect(); })
      .after(1.0, [this] { playEffect(kHammerSound, false); })
      .after(1.5, [this] { stopAllEffect(); })
      .after(1.0, [this] { celebrateAndPraise(); })
      .after(2.0, [this] { armTool(kBrushTool); })
      .run();
}

// Step 6: the brush adds one opacity unit of paint per move event over the walls.
void GamePlaySceneCleaning::rubPaint() {
  if (paintLayer->opacity() >= kPaintDoneOpacity) {
    paintComplete();
    return;
  }
  if (++rubCount[kBrushTool] % kRubSoundEvery == 0) playEffect(kCreamRubSound, false);
  paintLayer->setOpacity(static_cast<std::uint8_t>(paintLayer->opacity() + 1));
}

void GamePlaySceneCleaning::paintComplete() {
  stopAllEffect();
  brushArmed = false;
  brushDragging = false;
  rubCount[kBrushTool] = 0;
  paintLayer->setOpacity(255);
  busy = true;
  restartFinishBurst();
  flyHome(toolButtons[kBrushTool], toolHome[kBrushTool]);
  toolButtons[kBrushTool]->setScale(kBrushRestScale);
  praise();
  TimedSteps(this).after(2.0, [this] { armTool(kDustbinTool); }).run();
}

// Step 7: a piece of rubbish in the bin; the check 2 s later ends the step after the sixth.
void GamePlaySceneCleaning::dropRubbish(int piece) {
  dustbinTimeline->play(kHandIndicatorEmpty, false);
  busy = true;
  rubbishDone[piece] = true;
  rubbishDragging[piece] = false;
  rubbishEnabled[piece] = false;
  rubbishItems[piece]->setVisible(false);
  binTimeline->play(indexed(kBinDrop, piece), false);
  playEffect(kPutThingsSound, false);
  TimedSteps(this)
      .after(1.0, [this] { celebrateAndPraise(); })
      .after(2.0, [this] { checkRubbish(); })
      .run();
}

void GamePlaySceneCleaning::checkRubbish() {
  for (bool done : rubbishDone) {
    if (done) continue;
    busy = false;
    dustbinTimeline->play(kRubbishAttention, true);
    return;
  }
  TimedSteps(this)
      .after(1.0, [this] { dustbinTimeline->play(kDustbinRemove, false); })
      .after(1.0, [this] { armTool(kDustTool); })
      .run();
}

// Steps 8 and 9: a wiper takes one opacity unit of dirt per move event over its target.
void GamePlaySceneCleaning::rubDirt(int tool, stage::Node* target, const char* rubSound) {
  if (target->opacity() < kCleanOpacity) {
    dirtClean(tool, target);
    return;
  }
  toolDirtOf(tool)->setVisible(true);
  if (++rubCount[tool] % kRubSoundEvery == 0) playEffect(rubSound, false);
  target->setOpacity(static_cast<std::uint8_t>(target->opacity() - 1));
}

void GamePlaySceneCleaning::dirtClean(int tool, stage::Node* target) {
  stopAllEffect();
  target->setOpacity(0);
  toolDragging[tool] = false;
  toolEnabled[tool] = false;
  toolDirtOf(tool)->setVisible(false);
  rubCount[tool] = 0;
  flyHome(toolButtons[tool], toolHome[tool]);
  if (tool == kDustTool) {
    toolButtons[tool]->setScale(kDustToolRestScale);
    TimedSteps(this)
        .after(1.0, [this] { celebrateAndPraise(); })
        .after(2.0, [this] { playRoot(kRemoveButton, false); })
        .after(2.0, [this] { showToolAttention(kWebTool); })
        .run();
    return;
  }
  TimedSteps(this)
      .after(1.0, [this] { celebrateAndPraise(); })
      .after(2.0, [this] { playRoot(kRemoveSpidar, false); })
      .after(2.0, [this] { showToolAttention(kSprayTool); })
      .run();
}

// Step 10: the spray drives the bee off; then the level-up pop-up.
void GamePlaySceneCleaning::sprayBee() {
  toolDragging[kSprayTool] = false;
  toolEnabled[kSprayTool] = false;
  playRoot(kSprayWorking, false);
  TimedSteps(this)
      .after(0.5, [this] { startSpraying(); })
      .after(4.0, [this] { stopAllEffect(); })
      .after(0.3333, [this] { beeGone(); })
      .after(1.5, [this] { theEnd(); })
      .run();
}

void GamePlaySceneCleaning::startSpraying() {
  playEffect(kHandShowerSound, true);
  beeTarget->runAction(stage::ScaleTo::create(kSprayShrinkSeconds, 0));
}

void GamePlaySceneCleaning::beeGone() {
  celebrateAndPraise();
  ponyTimeline->play(kPonyMainAnimation, true);
}

void GamePlaySceneCleaning::theEnd() {
  busy = false;
  homeButton->setScale(0);
  nextButton->setScale(0);
  hideSoundBtn();
  if (std::shared_ptr<LevelUp> levelUp = LevelUp::createLevelUp(stage(), nullptr, this, 1)) {
    addChild(levelUp, kLevelUpZ);
    levelUp->showLevel();
  }
}

}  // namespace stablestyle
