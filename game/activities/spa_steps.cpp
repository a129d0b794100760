// The successes of the spa activity's eleven steps and what each one arms next. Each TimedSteps
// chain is the "Then" of one row of the step table: every delay counts from the row before it;
// a row of several actions is one function named for what it brings.

#include "activities/game_play_scene_spa.h"
#include "activities/timed_steps.h"
#include "stage/actions.h"
#include "stage/node.h"
#include "stage/particle_system.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace spa_names;

void GamePlaySceneSpa::rubDone(HeldObject& object, const char* ponyAnimation,
                               const char* doneSound) {
  finishRub(object);
  shineStars->resetSystem();
  busy = true;
  ponyTimeline->play(ponyAnimation, false);
  if (doneSound != nullptr) playEffect(doneSound, false);
  flyHome(object);
}

void GamePlaySceneSpa::touchToolArrived(std::size_t tool, const char* animation) {
  busy = true;
  tools[tool].held = false;
  tools[tool].enabled = false;
  playRoot(animation, false);
}

// Step 1: the face cream is on.
void GamePlaySceneSpa::creamDone() {
  rubDone(tools[kCreamTool], kPonyMakeUp0, kMaskEndSound);
  TimedSteps(this)
      .after(0.5, [this] { praiseStep(); })
      .after(2.0, [this] { armTool(kShowerTool); })
      .run();
}

// Step 2: the shower has washed the mask off.
void GamePlaySceneSpa::showerDone() {
  rubDone(tools[kShowerTool], kPonyMakeUp0, kShowerEndSound);
  TimedSteps(this)
      .after(0.5,
             [this] {
               showerUpright();
               praiseStep();
             })
      .after(2.0,
             [this] {
               playEffect(kTowelStartSound, false);
               armTool(kTowelTool);
             })
      .run();
}

// Step 3: the towel has dried the face.
void GamePlaySceneSpa::towelDone() {
  rubDone(tools[kTowelTool], kPonyMakeUp1, nullptr);
  TimedSteps(this)
      .after(0.5, [this] { praiseStep(); })
      .after(2.0, [this] { armTool(kShampooTool); })
      .run();
}

// Step 4: the shampoo bottle on the mane; it stays there while the foam rises.
void GamePlaySceneSpa::shampooArrived() {
  touchToolArrived(kShampooTool, kShampooDrop);
  TimedSteps(this)
      .after(0.5, [this] { foamUp(); })
      .after(3.5, [this] { foamDone(); })
      .after(1.0, [this] { praiseStep(); })
      .after(2.0, [this] { armRinse(); })
      .run();
}

void GamePlaySceneSpa::foamUp() {
  playEffect(kMaskDropSound, true);
  for (stage::Node* foam : shampooBubbles) {
    foam->runAction(stage::FadeIn::create(kShampooFoamSeconds));
  }
}

// The foam is up: the bottle, left where it touched the mane, flies back to the shelf.
void GamePlaySceneSpa::foamDone() {
  stopAllEffect();
  shineStars->resetSystem();
  flyHome(tools[kShampooTool]);
}

void GamePlaySceneSpa::armRinse() {
  playRoot(kShowerAttention, true);
  rinse.enabled = true;
}

// Step 5: the shower has rinsed the foam out; the first four tools make way for the next four.
void GamePlaySceneSpa::rinseDone() {
  rubDone(rinse, kPonyMakeUp1, kShowerEndSound);
  TimedSteps(this)
      .after(0.5,
             [this] {
               showerUpright();
               praiseStep();
             })
      .after(2.0, [this] { playRoot(kRemoveButton, false); })
      .after(3.0, [this] { bringDryer(); })
      .run();
}

void GamePlaySceneSpa::bringDryer() {
  playEffect(kDryerStartSound, false);
  for (std::size_t i = kDryerTool; i <= kSteamerTool; ++i) {
    tools[i].home = toolButtons[i]->position();
  }
  armTool(kDryerTool);
}

// Step 6: the dryer has dried the mane.
void GamePlaySceneSpa::dryerDone() {
  rubDone(tools[kDryerTool], kPonyMakeUp1, nullptr);
  TimedSteps(this).after(0.5, [this] { praiseStep(); }).after(2.0, [this] { bringComb(); }).run();
}

void GamePlaySceneSpa::bringComb() {
  playEffect(kCombingStartSound, false);
  armTool(kCombTool);
}

// Step 7: the comb has taken the tangles out.
void GamePlaySceneSpa::combDone() {
  rubDone(tools[kCombTool], kPonyMakeUp0, nullptr);
  towelFoam->setVisible(false);
  TimedSteps(this)
      .after(0.5, [this] { praiseStep(); })
      .after(2.0, [this] { armTool(kTweezersTool); })
      .run();
}

// Step 8: the tweezers have plucked the pimples.
void GamePlaySceneSpa::tweezersDone() {
  rubDone(tools[kTweezersTool], kPonyMakeUp1, nullptr);
  TimedSteps(this)
      .after(0.5, [this] { praiseStep(); })
      .after(2.0, [this] { armTool(kSteamerTool); })
      .run();
}

// Step 9: the steamer on the face; it stays there while it steams.
void GamePlaySceneSpa::steamerArrived() {
  touchToolArrived(kSteamerTool, kSteamerWorking);
  TimedSteps(this)
      .after(0.5, [this] { playEffect(kSteamerSound, true); })
      .after(3.0, [this] { steamDone(); })
      .after(1.0, [this] { praiseStep(); })
      .after(2.0, [this] { bringStyleGrid(); })
      .after(3.0, [this] { busy = false; })
      .run();
}

void GamePlaySceneSpa::steamDone() {
  stopAllEffect();
  shineStars->resetSystem();
}

void GamePlaySceneSpa::bringStyleGrid() {
  busy = true;
  playRoot(kRemoveButton1, false);
}

// Step 10 (after a style tap): the grid goes and the styling brush comes.
void GamePlaySceneSpa::styleChosen() {
  playEffect(activity_names::kStepDoneSound, false);
  playRoot(kRemoveStyleGrid, false);
  playEffect(styleSound(randomBelow(kStyleSoundCount)).c_str(), false);
}

void GamePlaySceneSpa::armStylingBrush() {
  busy = false;
  armTool(kStylingTool);
}

// Step 11: the new hairstyle is brushed in; then the level-up pop-up.
void GamePlaySceneSpa::stylingDone() {
  rubDone(tools[kStylingTool], kPonyMakeUp0, nullptr);
  TimedSteps(this).after(0.5, [this] { praiseStep(); }).after(2.0, [this] { theEnd(); }).run();
}

}  // namespace stablestyle
