// The spa activity's held objects: the nine tools and the rinse pass of the shower, each with its
// zone and its rub (the tool table), what letting go undoes and the return calls. The frame
// moves them by the drag rule and makes their zone tests.

#include "activities/game_play_scene_spa.h"
#include "stage/node.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace spa_names;

// Reads the tool buttons, zones and face layers, so these must be looked up first. It only appends
// to the two lists at the end, so a second call would enter every object twice.
void GamePlaySceneSpa::setUpHeldObjects() {
  for (int i = 0; i < kToolCount; ++i) {
    HeldObject& tool = tools[i];
    tool.node = toolButtons[i];
    tool.pickAnimation = indexed(kToolEmpty, i);
    // The return call is the same for all nine tools and takes no index, so the pick records which
    // tool it will be about.
    tool.onPicked = [this, i] { currentTool = i; };
    tool.returnDelay = kReturnSeconds;
    tool.onLetGo = [this] {
      stopAllEffect();
      hideToolExtras();
    };
    tool.onReturned = [this] { returnTool(); };
  }
  tools[kShowerTool].heldRotation = kShowerHeldRotation;
  setUpRub(kCreamTool, kFaceZone,
           {.layers = {{maskLayer, +1}},
            .doneAt = kGrownOpacity,
            .sound = kRubbingSound,
            .soundEvery = kRubSoundEvery,
            .shown = nullptr});
  tools[kCreamTool].onReached = [this] { creamDone(); };
  // The mask that the cream raised fades out while the wet face rises for the towel to lower. The
  // limit of 21 is meant for the falling mask, not the rising layer.
  setUpRub(kShowerTool, kFaceZone,
           {.layers = {{maskLayer, -1}, {wetFace, +1}},
            .doneAt = kGoneOpacity,
            .sound = kShowerSound,
            .soundEvery = 0,
            .shown = showerSpray});
  tools[kShowerTool].onReached = [this] { showerDone(); };
  setUpRub(kTowelTool, kFaceZone,
           {.layers = {{wetFace, -1}},
            .doneAt = kGoneOpacity,
            .sound = kTowelRubSound,
            .soundEvery = kRubSoundEvery,
            .shown = towelFoam});
  tools[kTowelTool].onReached = [this] { towelDone(); };
  // The shampoo and the steamer get a target but no rub: touching the zone is the whole job, and
  // timed steps do the rest.
  tools[kShampooTool].target = targetZones[kManeZone];
  tools[kShampooTool].onReached = [this] { shampooArrived(); };
  // The drops lowered here are the ones the rinse raises, so the rinse has to come first.
  setUpRub(kDryerTool, kManeZone,
           {.layers = {{waterDrops[0], -1}, {waterDrops[1], -1}},
            .doneAt = kGoneOpacity,
            .sound = kSteamerSound,
            .soundEvery = 0,
            .shown = dryerAir});
  tools[kDryerTool].onReached = [this] { dryerDone(); };
  setUpRub(kCombTool, kBackHairZone,
           {.layers = {{roughHair, -1}},
            .doneAt = kGoneOpacity,
            .sound = kRubbingSound,
            .soundEvery = kRubSoundEvery,
            .shown = nullptr});
  tools[kCombTool].onReached = [this] { combDone(); };
  setUpRub(kTweezersTool, kCheekZone,
           {.layers = {{pimples[0], -1}, {pimples[1], -1}, {pimples[2], -1}},
            .doneAt = kGoneOpacity,
            .sound = kTweezerSound,
            .soundEvery = 0,
            .shown = nullptr});
  tools[kTweezersTool].onReached = [this] { tweezersDone(); };
  tools[kSteamerTool].target = targetZones[kFaceZone];
  tools[kSteamerTool].onReached = [this] { steamerArrived(); };
  setUpRub(kStylingTool, kManeZone,
           {.layers = {{messyHair, -1}, {styledHair, +1}},
            .doneAt = kGoneOpacity,
            .sound = kRubbingSound,
            .soundEvery = kRubSoundEvery,
            .shown = nullptr});
  tools[kStylingTool].onReached = [this] { stylingDone(); };

  // A second held object on the shower's own node, with its own zone, layers and enabled flag. It
  // lets the same button wash the mask off in step 2 and rinse the foam out in step 5.
  rinse.node = toolButtons[kShowerTool];
  rinse.target = targetZones[kManeZone];
  rinse.rub = {.layers = {{shampooBubbles[0], -1},
                          {shampooBubbles[1], -1},
                          {waterDrops[0], +1},
                          {waterDrops[1], +1}},
               .doneAt = kGoneOpacity,
               .sound = kShowerSound,
               .soundEvery = 0,
               .shown = showerSpray};
  rinse.pickAnimation = kShowerEmpty;
  rinse.heldRotation = kShowerHeldRotation;
  rinse.returnDelay = kReturnSeconds;
  // It has no onPicked, so currentTool keeps the last numbered tool; letting go and returning
  // therefore name the shower directly.
  rinse.onLetGo = [this] {
    stopAllEffect();
    showerSpray->setVisible(false);
  };
  rinse.onReturned = [this] { returnShower(); };
  rinse.onReached = [this] { rinseDone(); };

  // The lists hold pointers to the members themselves, so tools and rinse must not move or be
  // resized afterwards.
  for (HeldObject& tool : tools) pickOrder.push_back(&tool);
  pickOrder.push_back(&rinse);

  // The move blocks: tools 0 to 3, the rinse, tools 4 to 8.
  for (int i = kCreamTool; i <= kShampooTool; ++i) heldObjects.push_back(&tools[i]);
  heldObjects.push_back(&rinse);
  for (int i = kDryerTool; i <= kStylingTool; ++i) heldObjects.push_back(&tools[i]);
}

// Sets only the zone and the rub rule; the caller adds onReached, which starts the step that
// follows.
void GamePlaySceneSpa::setUpRub(int tool, int zone, RubRule rub) {
  tools[tool].target = targetZones[zone];
  tools[tool].rub = std::move(rub);
}

// The return calls, 0.3 s after a tool or the rinse has been sent home.
void GamePlaySceneSpa::returnTool() {
  // Only the shower is turned while held, so only it needs setting upright. For tool 4 the
  // animation below is "btnAni4", looped.
  if (currentTool == kShowerTool) showerUpright();
  busy = false;
  playRoot(indexed(kToolAttention, currentTool), true);
}

// Does for the rinse what returnTool does for a numbered tool, but plays "ShowerAni", since
// currentTool does not point to the shower here.
void GamePlaySceneSpa::returnShower() {
  showerUpright();
  busy = false;
  playRoot(kShowerAttention, true);
}

}  // namespace stablestyle
