// The cleaning activity's held objects: the drag rule, the way home when a drag reaches the
// top band or the finger lifts, and the target tests of every move event.

#include <cstddef>

#include "activities/game_play_scene_cleaning.h"
#include "activities/timed_steps.h"
#include "stage/node.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace cleaning_names;

bool GamePlaySceneCleaning::isHeld(Held kind) const {
  switch (kind) {
    case Held::item:
      return itemDragging[currentItem];
    case Held::tool:
      return toolDragging[currentTool];
    case Held::secondNail:
      return secondNailDragging;
    case Held::brush:
      return brushDragging;
    case Held::rubbish:
      return rubbishDragging[currentRubbish];
  }
  return false;
}

stage::Node* GamePlaySceneCleaning::heldNode(Held kind) const {
  switch (kind) {
    case Held::item:
      return looseItems[currentItem];
    case Held::tool:
      return toolButtons[currentTool];
    case Held::secondNail:
      return toolButtons[kNailTool];
    case Held::brush:
      return toolButtons[kBrushTool];
    case Held::rubbish:
      return rubbishItems[currentRubbish];
  }
  return nullptr;
}

stage::Vec2 GamePlaySceneCleaning::heldHome(Held kind) const {
  switch (kind) {
    case Held::item:
      return itemHome[currentItem];
    case Held::tool:
      return toolHome[currentTool];
    case Held::secondNail:
      return toolHome[kNailTool];
    case Held::brush:
      return toolHome[kBrushTool];
    case Held::rubbish:
      return rubbishHome[currentRubbish];
  }
  return {};
}

// The drag rule, then the target tests of the same event for every object that was held when
// the event came, also one that the drag rule has just sent home from the top band.
void GamePlaySceneCleaning::touchMovePlay(stage::Vec2 p) {
  HeldKinds held{};
  for (std::size_t i = 0; i < kHeldKinds.size(); ++i) held[i] = isHeld(kHeldKinds[i]);
  for (std::size_t i = 0; i < kHeldKinds.size(); ++i) {
    if (held[i]) dragOrCancel(kHeldKinds[i], p);
  }
  testTargets(held);
}

void GamePlaySceneCleaning::touchUpPlay(stage::Vec2) {
  for (Held kind : kHeldKinds) {
    if (isHeld(kind)) sendHome(kind);
  }
}

// The object follows the finger while it is below the top band; once the finger has carried
// it into the band, the drag ends and the object goes home.
void GamePlaySceneCleaning::dragOrCancel(Held kind, stage::Vec2 p) {
  stage::Node* node = heldNode(kind);
  if (node->position().y < kTopBandY) {
    node->setPosition(p);
  } else {
    sendHome(kind);
  }
}

void GamePlaySceneCleaning::sendHome(Held kind) {
  letGo(kind);
  busy = true;
  flyHome(heldNode(kind), heldHome(kind));
  restoreAfterFlight(kind);
}

// What letting go of each kind of object undoes besides its dragging flag.
void GamePlaySceneCleaning::letGo(Held kind) {
  switch (kind) {
    case Held::item:
      itemDragging[currentItem] = false;
      itemShadows[currentItem]->setVisible(false);
      break;
    case Held::tool:
      toolDragging[currentTool] = false;
      stopAllEffect();
      hideToolDirt();
      break;
    case Held::secondNail:
      secondNailDragging = false;
      stopAllEffect();
      break;
    case Held::brush:
      brushDragging = false;
      stopAllEffect();
      break;
    case Held::rubbish:
      rubbishDragging[currentRubbish] = false;
      stopAllEffect();
      dustbinTimeline->play(kHandIndicatorEmpty, false);
      break;
  }
}

// The release table: after the flight home, each kind waits its delay, then the scene takes
// touches again and the object's attention animation comes back.
void GamePlaySceneCleaning::restoreAfterFlight(Held kind) {
  switch (kind) {
    case Held::item:
      TimedSteps(this).after(0.5, [this] { restoreItem(); }).run();
      break;
    case Held::tool:
      TimedSteps(this).after(0.5, [this] { restoreTool(); }).run();
      break;
    case Held::brush:
      TimedSteps(this).after(0.3, [this] { restoreBrush(); }).run();
      break;
    case Held::secondNail:
      TimedSteps(this).after(0.3, [this] { restoreSecondNail(); }).run();
      break;
    case Held::rubbish:
      TimedSteps(this).after(0.5, [this] { restoreRubbish(); }).run();
      break;
  }
}

void GamePlaySceneCleaning::restoreItem() {
  busy = false;
  playRoot(indexed(kItemAttention, currentItem), true);
}

void GamePlaySceneCleaning::restoreTool() {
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

void GamePlaySceneCleaning::restoreRubbish() {
  busy = false;
  dustbinTimeline->play(kRubbishAttention, true);
}

static bool touches(const stage::Node* a, const stage::Node* b) {
  return a->boundingBox().intersects(b->boundingBox());
}

void GamePlaySceneCleaning::testTargets(const HeldKinds& held) {
  const auto was = [&held](Held kind) { return held[static_cast<std::size_t>(kind)]; };
  const auto toolWas = [this, &was](int tool) { return was(Held::tool) && currentTool == tool; };
  if (was(Held::item) && touches(looseItems[currentItem], itemShadows[currentItem])) {
    placeItem(currentItem);
  }
  if (toolWas(kNailTool) && touches(toolButtons[kNailTool], nails[0])) driveFirstNail();
  if (was(Held::secondNail) && touches(toolButtons[kNailTool], nails[1])) driveSecondNail();
  if (toolWas(kHammerTool) && touches(toolButtons[kHammerTool], nails[0])) hammerNails();
  if (was(Held::brush)) testBrushOverPaint();
  if (was(Held::rubbish) && touches(rubbishItems[currentRubbish], binNode)) {
    dropRubbish(currentRubbish);
  }
  if (toolWas(kDustTool)) testWiperOverDirt(kDustTool, dustTarget, kCreamRubSound);
  if (toolWas(kWebTool)) testWiperOverDirt(kWebTool, webTarget, kHandShowerSound);
  if (toolWas(kSprayTool) && touches(toolButtons[kSprayTool], beeTarget)) sprayBee();
}

void GamePlaySceneCleaning::testBrushOverPaint() {
  if (touches(toolButtons[kBrushTool], paintLayer)) {
    rubPaint();
    return;
  }
  rubCount[kBrushTool] = 0;
  stopAllEffect();
}

void GamePlaySceneCleaning::testWiperOverDirt(int tool, stage::Node* target, const char* rubSound) {
  if (touches(toolButtons[tool], target)) {
    rubDirt(tool, target, rubSound);
    return;
  }
  rubCount[tool] = 0;
  toolDirtOf(tool)->setVisible(false);
  stopAllEffect();
}

}  // namespace stablestyle
