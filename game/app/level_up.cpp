/*
 * Builds the reward pop-up, plays its timed celebration and turns a touch on one of its buttons
 * into a scene change. init() loads the scene file, runs one timeline on it and stops the three
 * particle systems, which showLevel() later restarts one by one. Touches have no effect until the
 * last step sets ready. showLevelUp() bundles the order callers need: create, add to the layer,
 * start.
 */
#include "app/level_up.h"

#include "activities/timed_steps.h"
#include "app/level_up_names.h"
#include "app/scene_factories.h"
#include "services/listener_removal.h"
#include "services/music_names.h"
#include "stage/event_listener.h"
#include "stage/menu.h"
#include "stage/particle_system.h"
#include "stage/scene.h"
#include "stage/scene_files.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace level_up_names;

namespace {

stage::ParticleSystem* stoppedParticles(stage::Node* root, const char* name) {
  // The cast gives null both for a missing node and for one of another type. restart() accepts
  // null, so a missing system costs its own burst and the other steps still run.
  auto* system = dynamic_cast<stage::ParticleSystem*>(root->lookup(name));
  if (system != nullptr) system->stopSystem();
  return system;
}

void restart(stage::ParticleSystem* system) {
  if (system != nullptr) system->resetSystem();
}

}  // namespace

std::shared_ptr<LevelUp> LevelUp::createLevelUp(stage::Stage& stage, stage::Menu* menu,
                                                stage::Node* layer, int number) {
  auto levelUp = std::make_shared<LevelUp>(stage);
  if (!levelUp->init(menu, layer, number)) return nullptr;
  return levelUp;
}

void showLevelUp(stage::Stage& stage, stage::Node* layer, int number, int z) {
  if (std::shared_ptr<LevelUp> levelUp = LevelUp::createLevelUp(stage, nullptr, layer, number)) {
    // The layer takes the pop-up before the celebration starts; the pointer here is local and lets
    // go at the end of the block.
    layer->addChild(levelUp, z);
    levelUp->showLevel();
  }
}

bool LevelUp::init(stage::Menu* menu, stage::Node* layer, int number) {
  if (!Layer::init()) return false;
  setName(kLayerName);
  activityNumber = number;
  callerLayer = layer;

  auto listener = stage::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](stage::Touch* touch) { return onTouchBegan(touch); };
  stage().dispatcher().addEventListenerWithSceneGraphPriority(listener, this);
  ready = false;

  std::shared_ptr<stage::Node> root = stage::loadSceneNode(stage(), kMenuFile);
  if (root == nullptr) root = stage::Node::create();
  if (menu != nullptr) {
    menu->setEnabled(false);
    menu->setVisible(false);
  }
  // The middle of the 960 by 640 design area: 960 / 2 = 480 and 640 / 2 = 320. With the anchor at
  // one half, the root's own centre lands there.
  root->setPosition(480, 320);
  root->setAnchorPoint({0.5f, 0.5f});
  root->setScale(1.0f);
  popupRoot = root.get();
  addChild(root, kRootZ);
  popupRoot->setGlobalZOrder(kRootGlobalZ);

  std::shared_ptr<stage::Timeline> rootTimeline = stage::loadTimeline(stage(), kMenuFile);
  timeline = rootTimeline.get();
  // The timeline is set running once; startReward() and becomeReady() later choose which of its
  // animations plays.
  popupRoot->runAction(rootTimeline);

  homeNode = popupRoot->lookup(kHomeNode);
  replayNode = popupRoot->lookup(kReplayNode);
  nextNode = popupRoot->lookup(kNextNode);
  heart0 = stoppedParticles(popupRoot, kHeart0Node);
  heart1 = stoppedParticles(popupRoot, kHeart1Node);
  star = stoppedParticles(popupRoot, kStarNode);
  return true;
}

void LevelUp::showLevel() {
  // The times count from the start, not from the row before: the second heart burst comes 0.15 s
  // after the first, and the buttons open 1 s after that.
  TimedSteps(this)
      .now([this] { startReward(); })  // 0 s: in the frame the pop-up is made
      .at(0.33, [this] { restart(heart0); })
      .at(0.48, [this] { restart(heart1); })
      .at(1.48, [this] { becomeReady(); })
      .run();
}

void LevelUp::startReward() {
  playEffect(kSparklesSound, false);
  timeline->play(kRewardAnimation, false);
}

void LevelUp::becomeReady() {
  restart(star);
  playEffect(kCongratulationSound, false);
  timeline->play(kTextAnimation, true);
  ready = true;
}

bool LevelUp::onTouchBegan(stage::Touch* touch) {
  if (!ready) return false;
  const stage::Vec2 point = touch->getLocation();
  // Played before the hit tests, so once the pop-up is ready a touch beside the buttons sounds as
  // well.
  playEffect(music_names::kSelectionSound, false);
  if (homeNode != nullptr && homeNode->hitTest(point)) {
    removeTouchAndKeyListeners(stage());
    runScene(makeSelectionScene(stage()));
  } else if (replayNode != nullptr && replayNode->hitTest(point)) {
    removeTouchAndKeyListeners(stage());
    runSceneNumber(activityNumber);
  } else if (nextNode != nullptr && nextNode->hitTestWhileVisible(point)) {
    removeTouchAndKeyListeners(stage());
    // From the spa, 2 + 1 = 3 starts the make-up activity. The next button is tested with its
    // visibility, so while hidden it does not answer.
    runSceneNumber(activityNumber + 1);
  }
  return false;
}

void LevelUp::runSceneNumber(int number) {
  switch (number) {
    case 1:
      runScene(makeCleaningScene(stage()));
      break;
    case 2:
      runScene(makeSpaScene(stage()));
      break;
    case 3:
      runScene(makeMakeUpScene(stage()));
      break;
    case 4:
      runScene(makeDressUpScene(stage()));
      break;
    default:
      break;
  }
}

}  // namespace stablestyle
