// The successes of the cleaning activity's ten steps and what each one arms next. Each
// TimedSteps chain is the "Then" of one row of the step table: every delay counts from the row
// before it; a row of several actions is one function named for what it brings.

#include "activities/game_play_scene_cleaning.h"
#include "activities/timed_steps.h"
#include "stage/actions.h"
#include "stage/node.h"
#include "stage/particle_system.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace cleaning_names;

// Steps 1 and 2: a loose item put on its place.
void GamePlaySceneCleaning::placeItem(std::size_t item) {
  items[item].held = false;
  items[item].enabled = false;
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
  items[1].enabled = true;
}

void GamePlaySceneCleaning::ponyWatches() {
  praise();
  busy = false;
  ponyTimeline->stopPlaying();
  ponyTimeline->play(kPonyEmptyAnimation, false);
}

// The tools have come in: their rest positions are where the scene file puts them.
void GamePlaySceneCleaning::armNailBox() {
  for (std::size_t i = 0; i <= kDustTool; ++i) tools[i].home = toolButtons[i]->position();
  secondNail.home = tools[kNailTool].home;
  brush.home = tools[kBrushTool].home;
  showToolAttention(kNailTool);
}

// Step 3: the first nail.
void GamePlaySceneCleaning::driveFirstNail() {
  tools[kNailTool].held = false;
  tools[kNailTool].enabled = false;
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
  toolButtons[kNailTool]->setPosition(tools[kNailTool].home);
}

void GamePlaySceneCleaning::nailBoxBack() {
  toolButtons[kNailTool]->setVisible(true);
  celebrate();
  praise();
}

void GamePlaySceneCleaning::armSecondNail() {
  busy = false;
  playRoot(kSecondNailAttention, true);
  secondNail.enabled = true;
}

// Step 4: the second nail.
void GamePlaySceneCleaning::driveSecondNail() {
  busy = true;
  secondNail.enabled = false;
  secondNail.held = false;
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
  playEffect(activity_names::kStepDoneSound, false);
  toolButtons[kNailTool]->setVisible(true);
  restartFinishBurst();
  praise();
}

// Step 5: the hammer on the first nail.
void GamePlaySceneCleaning::hammerNails() {
  tools[kHammerTool].held = false;
  tools[kHammerTool].enabled = false;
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

// Step 6: the brush has rubbed the paint in (one opacity unit a move event over the walls).
void GamePlaySceneCleaning::paintComplete() {
  finishRub(brush);
  busy = true;
  restartFinishBurst();
  flyHome(brush);
  toolButtons[kBrushTool]->setScale(kBrushRestScale);
  praise();
  TimedSteps(this).after(2.0, [this] { armTool(kDustbinTool); }).run();
}

// Step 7: a piece of rubbish in the bin; the check 2 s later ends the step after the sixth.
void GamePlaySceneCleaning::dropRubbish(std::size_t piece) {
  dustbinTimeline->play(kHandIndicatorEmpty, false);
  busy = true;
  rubbishDone[piece] = true;
  rubbish[piece].held = false;
  rubbish[piece].enabled = false;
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

// Steps 8 and 9: a wiper has taken the dirt away (one opacity unit a move event over it).
void GamePlaySceneCleaning::dirtClean(std::size_t tool) {
  finishRub(tools[tool]);
  flyHome(tools[tool]);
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
  tools[kSprayTool].held = false;
  tools[kSprayTool].enabled = false;
  playRoot(kSprayWorking, false);
  TimedSteps(this)
      .after(0.5, [this] { startSpraying(); })
      .after(4.0, [this] { stopAllEffect(); })
      .after(0.3333, [this] { beeGone(); })
      .after(1.5,
             [this] {
               busy = false;
               theEnd();
             })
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

}  // namespace stablestyle
