/*
 * Lets the player carry one grid item at a time onto the pony. Setup finds the nodes and wires a
 * single carrier, whose callbacks drive the rest: a pick shows the item and aims the carrier at
 * its category's drop zone, letting go hides it, and contact starts a glide followed by timed
 * steps that dress the pony and then praise. The later steps read selectedCategory and
 * selectedItem again, so neither may change between contact and placement; busy is set for that
 * whole stretch.
 */
#include "activities/game_play_scence_dress_up.h"

#include "activities/activity_frame_values.h"
#include "activities/activity_names.h"
#include "activities/timed_steps.h"
#include "stage/actions.h"
#include "stage/node.h"
#include "stage/particle_system.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace dress_up_names;
using item_grid_names::indexed;

GamePlayScenceDressUp::GamePlayScenceDressUp(stage::Stage& stage)
    : ItemGridScene(stage, kDressUpFrame, kDressUpGrid) {}

std::vector<std::string> GamePlayScenceDressUp::requiredNodes() const {
  std::vector<std::string> paths = ItemGridScene::requiredNodes();
  for (const char* name : {kHandPointerNode, kItemCarrierNode, kShineStarsNode}) {
    paths.emplace_back(name);
  }
  for (int c = 0; c < 4; ++c) paths.push_back(indexed(kDropZoneNode, c));
  // These paths start at the scene root, hence the pony prefix; lookUpNodes() asks ponyNode itself
  // and uses the bare bone path.
  const std::string pony = activity_names::kPonyNode;
  for (const char* target : kTargetPaths) paths.push_back(pony + "/" + target);
  for (const char* leg : kExtraLegPaths) paths.push_back(pony + "/" + leg);
  return paths;
}

// handPointer must be found before its timeline is attached, and lookUpNodes() must run before
// setUpCarrier(), which copies the itemCarrier pointer into the carrier.
void GamePlayScenceDressUp::initActivity() {
  resetGridState();
  handPointer = sceneRoot->lookup(kHandPointerNode);
  handTimeline = runTimelineOn(stage(), handPointer, kHandFile);
  handTimeline->gotoFrameAndPause(0);
  lookUpNodes();
  // Stopped so that no stars show before the first placement; settle() starts them.
  if (shineStars != nullptr) shineStars->stopSystem();
  setUpCarrier();
  buildItemGrid();
}

void GamePlayScenceDressUp::lookUpNodes() {
  itemCarrier = sceneRoot->lookup(kItemCarrierNode);
  for (int c = 0; c < 4; ++c) dropZones[c] = sceneRoot->lookup(indexed(kDropZoneNode, c));
  shineStars = dynamic_cast<stage::ParticleSystem*>(sceneRoot->lookup(kShineStarsNode));
  for (int c = 0; c < 4; ++c) {
    // A node that is no sprite gives null here, and place() then leaves that target out.
    categoryTargets[c] = dynamic_cast<stage::Sprite*>(ponyNode->lookup(kTargetPaths[c]));
  }
  for (std::size_t i = 0; i < kExtraLegPaths.size(); ++i) {
    extraLegs[i] = dynamic_cast<stage::Sprite*>(ponyNode->lookup(kExtraLegPaths[i]));
  }
}

// The carrier is a held object that never flies home: a thumbnail pick shows the item under the
// finger (silently), letting go, or the top band, puts it away; the drop zone of the picked
// item's category is its target.
void GamePlayScenceDressUp::setUpCarrier() {
  carrier.node = itemCarrier;
  carrier.fliesHome = false;
  carrier.pickSound = nullptr;
  carrier.pickedUnderFinger = true;
  carrier.onPicked = [this] { showPickedItem(); };
  carrier.onLetGo = [this] { putAway(); };
  carrier.onReached = [this] { reachZone(); };
  heldObjects = {&carrier};
}

// --- touch-down --------------------------------------------------------------------------------

// After the frame's tests: save and close, the sparkle (which so also flashes on the grid's
// taps), category and arrows, the thumbnail pick; the touch is claimed unless a tap ended it.
bool GamePlayScenceDressUp::touchDownPlay(stage::Vec2 p, stage::Vec2 worldPoint) {
  if (snapshotButtonTaps(worldPoint)) return false;
  restartSparkleAt(p);
  if (gridTaps(worldPoint)) return false;
  thumbnailPick(p, worldPoint);
  return true;
}

HeldObject& GamePlayScenceDressUp::itemHolder() { return carrier; }

void GamePlayScenceDressUp::showPickedItem() {
  if (auto* picture = dynamic_cast<stage::Sprite*>(itemCarrier)) {
    // Items count from 0 and pictures from 1, so item 0 shows thumbnail 1.
    picture->setTexture(thumbnail(selectedCategory, selectedItem + 1));
  }
  itemCarrier->setVisible(true);
  // One carrier serves all four categories, so its target is set at each pick; category 2, for
  // example, aims it at dropZones[2].
  carrier.target = dropZones[selectedCategory];
  handTimeline->play(indexed(kHandAnimation, selectedCategory), true);
}

// --- carrying ----------------------------------------------------------------------------------

void GamePlayScenceDressUp::putAway() {
  itemCarrier->setVisible(false);
  handTimeline->play(indexed(kHandEmpty, selectedCategory), false);
}

void GamePlayScenceDressUp::reachZone() {
  handTimeline->play(indexed(kHandEmpty, selectedCategory), false);
  busy = true;
  carrier.held = false;
  itemCarrier->runAction(
      stage::MoveTo::create(kGlideSeconds, dropZones[selectedCategory]->position()));
  // The delays add up: place() comes 0.5 s after contact, just as the kGlideSeconds glide ends,
  // and settle() at 1.5 s. Change the glide and the first delay together.
  TimedSteps(this).after(0.5, [this] { place(); }).after(1.0, [this] { settle(); }).run();
}

// --- placing -----------------------------------------------------------------------------------

std::string GamePlayScenceDressUp::wornPicture() const {
  return itemPicture(selectedCategory, selectedItem + 1);
}

void GamePlayScenceDressUp::place() {
  const int c = selectedCategory;
  itemCarrier->setVisible(false);
  // The stars only move here; settle() starts them at this spot one second later.
  if (shineStars != nullptr) shineStars->setPosition(dropZones[c]->position());
  if (stage::Sprite* target = categoryTargets[c]) {
    target->setTexture(wornPicture());
    target->setVisible(true);
  }
  playEffect(placementSound(randomBelow(kPlacementSoundCount)).c_str(), false);
  if (c == kLegCategory) {  // the other legs take the same boots; their visibility stays
    for (stage::Sprite* leg : extraLegs) {
      if (leg != nullptr) leg->setTexture(wornPicture());
    }
  }
  ponyTimeline->play(kPlacementAnimations[c], false);
}

void GamePlayScenceDressUp::settle() {
  praise();
  if (shineStars != nullptr) shineStars->resetSystem();
  busy = false;
}

}  // namespace stablestyle
