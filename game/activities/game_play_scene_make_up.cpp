#include "activities/game_play_scene_make_up.h"

#include <string>

#include "activities/activity_frame_values.h"
#include "activities/activity_names.h"
#include "activities/item_grid_names.h"
#include "activities/timed_steps.h"
#include "stage/node.h"
#include "stage/particle_system.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace make_up_names;
using item_grid_names::indexed;

GamePlaySceneMakeUp::GamePlaySceneMakeUp(stage::Stage& stage)
    : ItemGridScene(stage, kMakeUpFrame, kMakeUpGrid) {}

// --- initialisation ----------------------------------------------------------------------------

// The grid's nodes, the tools, zones, hand and shine, and every face sprite a tool sets.
std::vector<std::string> GamePlaySceneMakeUp::requiredNodes() const {
  std::vector<std::string> paths = ItemGridScene::requiredNodes();
  for (const char* name : {kHandPointerNode, kShineStarsNode}) paths.emplace_back(name);
  for (int z = 0; z < static_cast<int>(zones.size()); ++z) paths.push_back(indexed(kZoneNode, z));
  const std::string face = std::string(activity_names::kPonyNode) + "/" + kFaceBonePath + "/";
  for (const MakeUpTool& row : kCatalogue) {
    paths.emplace_back(row.toolNode);
    for (int k = 0; k < row.layerCount; ++k) {
      paths.push_back(face + row.layers[k].path);
      if (row.layers[k].keptWhenFinished != nullptr) {
        paths.push_back(face + row.layers[k].keptWhenFinished);
      }
    }
  }
  paths.push_back(face + kLensLayer);
  return paths;
}

void GamePlaySceneMakeUp::initActivity() {
  lookUpFace();
  resetGridState();
  handPointer = sceneRoot->lookup(kHandPointerNode);
  handTimeline = runTimelineOn(stage(), handPointer, kHandFile);
  handTimeline->gotoFrameAndPause(0);
  lookUpTools();
  buildItemGrid();
}

stage::Sprite* GamePlaySceneMakeUp::faceSprite(const char* path) const {
  return dynamic_cast<stage::Sprite*>(ponyNode->lookup(std::string(kFaceBonePath) + "/" + path));
}

void GamePlaySceneMakeUp::lookUpFace() {
  for (int c = 0; c < kToolCount; ++c) {
    const MakeUpTool& row = kCatalogue[c];
    for (int k = 0; k < row.layerCount; ++k) {
      layerSprites[c][k] = faceSprite(row.layers[k].path);
      if (row.layers[k].keptWhenFinished != nullptr) {
        keptSprites[c][k] = faceSprite(row.layers[k].keptWhenFinished);
      }
    }
  }
  lensLayer = faceSprite(kCatalogue[kLensCategory].placed.path);
}

void GamePlaySceneMakeUp::lookUpTools() {
  for (int z = 0; z < static_cast<int>(zones.size()); ++z) {
    zones[z] = sceneRoot->lookup(indexed(kZoneNode, z));
  }
  shineStars = dynamic_cast<stage::ParticleSystem*>(sceneRoot->lookup(kShineStarsNode));
  if (shineStars != nullptr) shineStars->stopSystem();
  for (int c = 0; c < kToolCount; ++c) makeHeldTool(c);
}

// Each tool is a held object that never flies home: a thumbnail pick shows it under the finger
// (silently, the buttons' animation emptied), letting go hides it. A rubbing tool fades its
// layers in by one unit a move event over its zone, with the rubbing sound every 40th; off the
// zone only the count starts again.
void GamePlaySceneMakeUp::makeHeldTool(int c) {
  const MakeUpTool& row = kCatalogue[c];
  toolNodes[c] = dynamic_cast<stage::Sprite*>(sceneRoot->lookup(row.toolNode));
  HeldObject& tool = tools[c];
  tool.node = toolNodes[c];
  tool.target = zones[row.zone];
  tool.fliesHome = false;
  tool.pickSound = nullptr;
  tool.pickAnimation = kButtonEmptyAnimation;
  tool.pickedUnderFinger = true;
  tool.onPicked = [this, c] { showPickedTool(c); };
  for (int k = 0; k < row.layerCount; ++k) {
    tool.rub.layers.push_back({layerSprites[c][k], +1});
  }
  tool.rub.doneAt = kRubDoneAt;
  tool.rub.sound = kRubbingSound;
  tool.rub.soundEvery = kRubSoundEvery;
  tool.rub.quietOffTarget = false;
  tool.onLetGo = [this, c] { putAway(c); };
  tool.onReached = [this, c] { finishApplication(c); };
}

// --- touch-down ----------------------------------------------------------------------------

// After the frame's tests (camera included): save and close, category and arrows, which end
// the handler unclaimed; the thumbnail pick; then the sparkle, and the touch is claimed.
bool GamePlaySceneMakeUp::touchDownPlay(stage::Vec2 p, stage::Vec2 worldPoint) {
  if (snapshotButtonTaps(worldPoint)) return false;
  if (gridTaps(worldPoint)) return false;
  thumbnailPick(p, worldPoint);
  restartSparkleAt(p);
  return true;
}

HeldObject& GamePlaySceneMakeUp::itemHolder() { return tools[selectedCategory]; }

// The picked item's layers start again from opacity 0 with its pictures, and its tool shows
// with the item's picture.
void GamePlaySceneMakeUp::showPickedTool(int c) {
  const int n = selectedItem + 1;
  restartLayers(c, n);
  toolNodes[c]->setTexture(kCatalogue[c].toolPicture.of(n));
  toolNodes[c]->setVisible(true);
  handTimeline->play(indexed(kHandAnimation, c), true);
}

void GamePlaySceneMakeUp::restartLayers(int c, int n) {
  const MakeUpTool& row = kCatalogue[c];
  for (int k = 0; k < row.layerCount; ++k) {
    layerSprites[c][k]->setTexture(row.layers[k].picture.of(n));
    layerSprites[c][k]->setOpacity(0);
  }
}

// --- holding -------------------------------------------------------------------------------

// The drag rule and the target test of every tool held when the event came, in the make-up's
// order; the hand hides whenever a tool is over its zone.
void GamePlaySceneMakeUp::touchMovePlay(stage::Vec2 p) {
  std::array<HeldObject*, kToolCount> moving{};
  std::array<bool, kToolCount> wasHeld{};
  for (std::size_t i = 0; i < kMoveOrder.size(); ++i) {
    moving[i] = &tools[kMoveOrder[i]];
    wasHeld[i] = moving[i]->held;
  }
  moveHeldObjects(moving, p);
  for (std::size_t i = 0; i < kMoveOrder.size(); ++i) {
    if (wasHeld[i] && moving[i]->reachesTarget()) playHandEmpty(kMoveOrder[i]);
  }
}

void GamePlaySceneMakeUp::touchUpPlay(stage::Vec2) {
  std::array<HeldObject*, kToolCount> lifting{};
  for (std::size_t i = 0; i < kLiftOrder.size(); ++i) lifting[i] = &tools[kLiftOrder[i]];
  liftHeldObjects(lifting);
}

// Carried into the top band or released: the tool goes, the layer keeps what it has reached.
void GamePlaySceneMakeUp::putAway(int c) {
  toolNodes[c]->setVisible(false);
  playHandEmpty(c);
  rootTimeline->play(kButtonAnimation, true);
}

void GamePlaySceneMakeUp::playHandEmpty(int c) {
  handTimeline->play(indexed(kHandEmptyAnimation, c), false);
}

// --- finishing -----------------------------------------------------------------------------

void GamePlaySceneMakeUp::finishApplication(int c) {
  if (c == kLensCategory) {
    placeLens();
  } else {
    finishRub(c);
  }
}

// The layers are full: the lipstick also leaves its two pictures on the lips for good.
void GamePlaySceneMakeUp::finishRub(int c) {
  const MakeUpTool& row = kCatalogue[c];
  const int n = selectedItem + 1;
  ActivityScene::finishRub(tools[c]);
  if (shineStars != nullptr) shineStars->resetSystem();
  for (int k = 0; k < row.layerCount; ++k) {
    if (keptSprites[c][k] != nullptr) keptSprites[c][k]->setTexture(row.layers[k].picture.of(n));
  }
  busy = true;
  toolNodes[c]->setVisible(false);
  ponyTimeline->play(row.ponyAnimation, false);
  playEffect(row.finishSound, false);
  TimedSteps(this).after(2.0, [this] { praiseAndChooseAgain(); }).run();
}

// The lens goes onto the eyes at once; the pony's joy follows a second later.
void GamePlaySceneMakeUp::placeLens() {
  const MakeUpTool& row = kCatalogue[kLensCategory];
  busy = true;
  tools[kLensCategory].held = false;
  toolNodes[kLensCategory]->setVisible(false);
  lensLayer->setTexture(row.placed.picture.of(selectedItem + 1));
  playEffect(row.finishSound, false);
  TimedSteps(this)
      .after(1.0,
             [this] {
               lensShines();
               praiseAndChooseAgain();
             })
      .run();
}

void GamePlaySceneMakeUp::lensShines() {
  if (shineStars != nullptr) shineStars->resetSystem();
  ponyTimeline->play(kCatalogue[kLensCategory].ponyAnimation, false);
}

void GamePlaySceneMakeUp::praiseAndChooseAgain() {
  playEffect(applySound(randomBelow(kApplySoundCount)).c_str(), false);
  praise();
  restartFinishBurst();
  busy = false;
  rootTimeline->play(kButtonAnimation, true);
}

}  // namespace stablestyle
