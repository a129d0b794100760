// The cleaning activity's held objects: what each one must reach, the rubs of the brush and the
// two wipers, what letting go of each undoes and what its return restores (the release table).
// The frame moves them by the drag rule and makes their target tests.

#include "activities/game_play_scene_cleaning.h"
#include "stage/node.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace cleaning_names;

// Fills one record per draggable thing with its node, target and hooks, then lists the records by
// pointer for picking and for moving. The node pointers are copied as they stand, so the scene's
// nodes must be looked up first. Nothing is armed here: the step functions set `enabled` as play
// advances. `pickOrder` and `heldObjects` are assigned afresh, but `rubbishPicks` is only appended
// to, so a second call would list each piece twice.
void GamePlaySceneCleaning::setUpHeldObjects() {
  for (int i = 0; i < kItemCount; ++i) {
    HeldObject& item = items[i];
    item.node = looseItems[i];
    item.target = itemShadows[i];
    item.pickAnimation = indexed(kItemEmpty, i);
    // The index is captured by value because the hook runs long after the loop; `currentItem`
    // tells restoreItem() which attention animation to resume.
    item.onPicked = [this, i] {
      itemShadows[i]->setVisible(true);
      currentItem = i;
    };
    item.returnDelay = 0.5;
    item.onLetGo = [this, i] { itemShadows[i]->setVisible(false); };
    item.onReturned = [this] { restoreItem(); };
    item.onReached = [this, i] { placeItem(i); };
  }
  // No home is set in this loop: armNailBox() reads the positions of tools 0 to 4 once their entry
  // animation has run, and copies two of them to `secondNail` and `brush`.
  for (int i = 0; i < kToolCount; ++i) {
    HeldObject& tool = tools[i];
    tool.node = toolButtons[i];
    tool.pickAnimation = indexed(kToolEmpty, i);
    tool.onPicked = [this, i] { currentTool = i; };
    tool.returnDelay = 0.5;
    tool.onLetGo = [this] {
      stopAllEffect();
      hideToolDirt();
    };
    tool.onReturned = [this] { restoreTool(); };
  }
  // The brush and the dustbin button are only tapped; the duster is held at full size.
  tools[kBrushTool].pickAnimation.clear();
  // The replaced pick hook leaves `currentTool` alone, since a tap-only tool is never held and has
  // no return to restore.
  tools[kBrushTool].tapOnly = true;
  tools[kBrushTool].onPicked = [this] { openColourGrid(); };
  tools[kDustbinTool].tapOnly = true;
  tools[kDustbinTool].onPicked = [this] { openDustbin(); };
  tools[kDustTool].heldScale = kHeldScale;
  tools[kNailTool].target = nails[0];
  tools[kNailTool].onReached = [this] { driveFirstNail(); };
  tools[kHammerTool].target = nails[0];
  tools[kHammerTool].onReached = [this] { hammerNails(); };
  tools[kDustTool].target = dustTarget;
  // Layer step -1 fades the dirt: from full opacity 255, about 235 move events bring it down to
  // the threshold of 21.
  tools[kDustTool].rub = {.layers = {{dustTarget, -1}},
                          .doneAt = kCleanOpacity,
                          .sound = kCreamRubSound,
                          .soundEvery = kRubSoundEvery,
                          .shown = toolDirt[0]};
  tools[kDustTool].onReached = [this] { dirtClean(kDustTool); };
  tools[kWebTool].target = webTarget;
  tools[kWebTool].rub = {.layers = {{webTarget, -1}},
                         .doneAt = kCleanOpacity,
                         .sound = kHandShowerSound,
                         .soundEvery = kRubSoundEvery,
                         .shown = toolDirt[1]};
  tools[kWebTool].onReached = [this] { dirtClean(kWebTool); };
  tools[kSprayTool].target = beeTarget;
  tools[kSprayTool].onReached = [this] { sprayBee(); };

  // A second record on the nail box's node, with its own target and animations. driveFirstNail()
  // disarms the tool record before armSecondNail() arms this one, so the two don't compete for a
  // touch.
  secondNail.node = toolButtons[kNailTool];
  secondNail.target = nails[1];
  secondNail.pickAnimation = kSecondNailEmpty;
  secondNail.returnDelay = 0.3;
  secondNail.onLetGo = [this] { stopAllEffect(); };
  secondNail.onReturned = [this] { restoreSecondNail(); };
  secondNail.onReached = [this] { driveSecondNail(); };

  // Shares its node with the tap-only brush tool: that record opens the colour grid, this one is
  // dragged over the walls.
  brush.node = toolButtons[kBrushTool];
  brush.target = paintLayer;
  brush.pickAnimation = kBrushEmpty;
  brush.heldScale = kHeldScale;
  // Step +1 makes the paint appear, the reverse of the wipers' -1.
  brush.rub = {.layers = {{paintLayer, +1}},
               .doneAt = kPaintDoneOpacity,
               .sound = kCreamRubSound,
               .soundEvery = kRubSoundEvery,
               .shown = nullptr};
  brush.returnDelay = 0.3;
  brush.onLetGo = [this] { stopAllEffect(); };
  brush.onReturned = [this] { restoreBrush(); };
  brush.onReached = [this] { paintComplete(); };

  for (int k = 0; k < kRubbishCount; ++k) {
    HeldObject& piece = rubbish[k];
    piece.node = rubbishItems[k];
    // Unlike the tools, the pieces take their home from where they stand now.
    piece.home = rubbishItems[k]->position();
    piece.target = binNode;
    piece.onPicked = [this, k] {
      dustbinTimeline->stopPlaying();
      dustbinTimeline->play(kHandIndicator, true);
      currentRubbish = k;
    };
    piece.returnDelay = 0.5;
    piece.onLetGo = [this] {
      stopAllEffect();
      dustbinTimeline->play(kHandIndicatorEmpty, false);
    };
    piece.onReturned = [this] { restoreRubbish(); };
    piece.onReached = [this, k] { dropRubbish(k); };
  }

  // The first armed hit wins, so this order decides between overlapping nodes; a tap-only tool
  // doesn't end the search.
  pickOrder = {&items[0], &items[1]};
  for (HeldObject& tool : tools) pickOrder.push_back(&tool);
  pickOrder.push_back(&secondNail);
  pickOrder.push_back(&brush);
  for (HeldObject& piece : rubbish) rubbishPicks.push_back(&piece);

  // The order of the target tests.
  heldObjects = {&items[0], &items[1], &tools[kNailTool], &secondNail, &tools[kHammerTool], &brush};
  for (HeldObject& piece : rubbish) heldObjects.push_back(&piece);
  // The brush and dustbin tool records are left out because they are never held.
  for (int tool : {kDustTool, kWebTool, kSprayTool}) heldObjects.push_back(&tools[tool]);
}

void GamePlaySceneCleaning::restoreItem() {
  busy = false;
  playRoot(indexed(kItemAttention, currentItem), true);
}

void GamePlaySceneCleaning::restoreTool() {
  // Undoes the held scale of 1.0; the other tools have none set here.
  if (currentTool == kDustTool) toolButtons[kDustTool]->setScale(kDustToolRestScale);
  busy = false;
  playRoot(indexed(kToolAttention, currentTool), true);
}

void GamePlaySceneCleaning::restoreBrush() {
  toolButtons[kBrushTool]->setScale(kBrushRestScale);
  busy = false;
  playRoot(kBrushAttention, true);
}

void GamePlaySceneCleaning::restoreSecondNail() {
  busy = false;
  playRoot(kSecondNailAttention, true);
}

// Runs on the panel's own timeline, and one animation serves whichever piece came back, so no
// index is needed.
void GamePlaySceneCleaning::restoreRubbish() {
  busy = false;
  dustbinTimeline->play(kRubbishAttention, true);
}

}  // namespace stablestyle
