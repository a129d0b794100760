/*
 * Builds the activity selection screen, decides which touches count and switches to the chosen
 * scene. init() makes the nodes with all boards unarmed, onEnter() lays the overlays on top and
 * starts the banner wait, and startChoosing() arms the boards after the entry transition. Two
 * gates guard a touch: busy, which blocks the whole screen, and boardReady, which blocks a single
 * board. Home and the boards both go through leaveScreen() before the next scene runs.
 */
#include "app/game_play_scene_selection.h"

#include "activities/activity_names.h"
#include "activities/activity_scene.h"
#include "activities/screen_parts.h"
#include "activities/timed_steps.h"
#include "app/scene_factories.h"
#include "app/shell_names.h"
#include "promotion/big_banner_promotion.h"
#include "promotion/game_play.h"
#include "promotion/promotion_names.h"
#include "services/listener_removal.h"
#include "services/music_names.h"
#include "services/one_touch_listener.h"
#include "services/poll_until.h"
#include "services/scene_with_layer.h"
#include "stage/event_dispatcher.h"
#include "stage/particle_system.h"
#include "stage/scene.h"
#include "stage/scene_files.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace shell_names;

namespace {

// Board i leads to activity i + 1.
constexpr std::array<std::shared_ptr<stage::Scene> (*)(stage::Stage&),
                     GamePlaySceneSelection::kBoardCount>
    kBoardScenes = {&makeCleaningScene, &makeSpaScene, &makeMakeUpScene, &makeDressUpScene};

}  // namespace

std::shared_ptr<stage::Scene> GamePlaySceneSelection::scene(stage::Stage& stage) {
  return sceneWithLayer<GamePlaySceneSelection>(stage);
}

bool GamePlaySceneSelection::init() {
  if (!stage::Layer::init()) return false;
  setName(kSelectionLayerName);
  // Done before the screen's own files are loaded, so that the purge does not reach pictures it
  // has just brought in.
  stage().textures().removeAll();
  listenToOneTouch(this);
  addBlackBand(stage(), this);
  buildSceneRoot();
  moreAppsButton = sceneRoot->lookup(activity_names::kPromotionButtonNode);
  startButterflies(*this, sceneRoot);
  buildPony();
  for (int i = 0; i < kBoardCount; ++i) {
    boards[i] = sceneRoot->lookup(kBoardNodes[i]);
    boardReady[i] = false;
  }
  return true;
}

void GamePlaySceneSelection::buildSceneRoot() {
  std::shared_ptr<stage::Node> root = stage::loadSceneNode(stage(), kSelectionFile);
  // An empty node stands in for a file that fails to load, so sceneRoot is not null in the lookups
  // that follow. Missing boards or a missing more-apps button are then caught by the null tests in
  // onTouchBegan().
  if (root == nullptr) root = stage::Node::create();
  sceneRoot = root.get();
  addChild(root, 0);
  // Two timelines are held on the same root and file because startChoosing() loops a different
  // animation on each, the buttons on one and the birds on the other.
  buttonTimeline = heldTimelineOn(stage(), sceneRoot, kSelectionFile, 0);
  birdTimeline = heldTimelineOn(stage(), sceneRoot, kSelectionFile, 0);
}

void GamePlaySceneSelection::buildPony() {
  ponyNode = sceneRoot->lookup(activity_names::kPonyNode);
  ponyTimeline = heldTimelineOn(stage(), ponyNode, kPonyFile, kPonyStartFrame);
  ponyIdleTimeline = heldTimelineOn(stage(), ponyNode, kPonyFile, kPonyStartFrame);
  // Breathing fills the time until startChoosing() plays the character animation on this same
  // timeline.
  playOn(ponyTimeline, activity_names::kBreathingAnimation, true);
}

void GamePlaySceneSelection::onEnter() {
  addSoundButton(kSelectionSoundButtonX, kSelectionSoundButtonY, this);
  showSoundBtn();
  loadInterAd(this, nullptr);
  if (std::shared_ptr<BigBannerPromotion> banner = BigBannerPromotion::scene(stage(), 1, 2)) {
    addChild(banner, promotion_names::kPromotionLocalZ);
  }
  // The wait watches the setting, not the banner node, so it starts whether or not a banner was
  // added above.
  waitForOverlay(promotion_names::kBigBannerCrossKey);
  touchSparkle = addTouchSparkle(stage(), this, shell_names::kTouchSparkleFile);

  auto home = stage::Sprite::create(stage(), activity_names::kHomePicture);
  home->setName(activity_names::kHomeButtonNode);
  home->setPosition(kSelectionHomeX, kSelectionHomeY);
  homeButton = home.get();
  addChild(home, activity_names::kButtonZ);
  addExitMenu(stage(), this);
  stage::Layer::onEnter();
}

void GamePlaySceneSelection::waitForOverlay(const char* key) {
  // The callback sets busy again at each poll, so the screen stays blocked even if another step
  // cleared it in between. The key is captured as a bare pointer and has to outlive the wait,
  // which the string constants passed here do.
  pollUntil(this, activity_names::kGatePollSeconds, [this, key] {
    busy = true;
    if (!stage().settings().getBool(key, false)) return false;
    busy = false;
    return true;
  });
}

void GamePlaySceneSelection::onEnterTransitionDidFinish() {
  stage::Layer::onEnterTransitionDidFinish();
  stopAllEffect();
  TimedSteps(this).at(kBoardArmingSeconds, [this] { startChoosing(); }).run();
}

void GamePlaySceneSelection::startChoosing() {
  playOn(ponyTimeline, shell_names::kCharacterAnimation, true);
  playEffect(kModeChooseSound, false);
  playOn(buttonTimeline, kButtonAnimation, true);
  playOn(birdTimeline, activity_names::kBirdAnimation, true);
  boardReady.fill(true);
}

bool GamePlaySceneSelection::onTouchBegan(stage::Touch* touch) {
  // A refused touch returns before the sparkle is moved, so a blocked screen shows no trail.
  if (!isSceneTouchEnable() || busy) return false;
  const stage::Vec2 point = touch->getLocation();
  restartSparkle(touchSparkle, convertToNodeSpace(point));
  // A hit here does not return: the tests below still run, and the touch can end up claimed, which
  // keeps the sparkle following the finger.
  if (moreAppsButton != nullptr && moreAppsButton->hitTest(point)) moreAppsTap();
  if (homeButton->hitTest(point)) {
    homeTap();
    return false;
  }
  for (int i = 0; i < kBoardCount; ++i) {
    if (boardReady[i] && boards[i] != nullptr && boards[i]->hitTest(point)) {
      // Both gates close before the switch, so a second touch cannot choose again. For example, a
      // hit on the third board has i = 2, and boardTap(2) picks kBoardScenes[2], the make-up
      // scene, which is activity 3.
      busy = true;
      boardReady[i] = false;
      boardTap(i);
      return false;
    }
  }
  return true;
}

void GamePlaySceneSelection::moreAppsTap() {
  busy = true;
  stopAllEffect();
  playEffect(music_names::kSelectionSound, false);
  // Cleared before the wait begins: a true left from an earlier visit would end the wait at its
  // first poll.
  stage().settings().setBool(promotion_names::kMoreAppClickKey, false);
  waitForOverlay(promotion_names::kMoreAppClickKey);
  if (std::shared_ptr<GamePlay> moreApps = GamePlay::scene(stage(), 1, 2)) {
    addChild(moreApps, promotion_names::kPromotionLocalZ);
  }
}

void GamePlaySceneSelection::homeTap() {
  removeTouchAndKeyListeners(stage());
  leaveScreen();
  runScene(makeMainMenuScene(stage()));
}

// A board removes every listener of the dispatcher, home only the touch and key ones.
void GamePlaySceneSelection::boardTap(int board) {
  stage().dispatcher().removeAllEventListeners();
  leaveScreen();
  runScene(kBoardScenes[board](stage()));
}

void GamePlaySceneSelection::leaveScreen() {
  stopAllActions();
  // Stopping comes before playing, or the selection sound would be cut along with the other
  // effects.
  stopAllEffect();
  playEffect(music_names::kSelectionSound, false);
}

void GamePlaySceneSelection::onTouchMoved(stage::Touch* touch) {
  // The sparkle is placed in this layer's own space, so the touch location has to be converted
  // first.
  touchSparkle->setPosition(convertToNodeSpace(touch->getLocation()));
}

void GamePlaySceneSelection::onTouchEnded(stage::Touch*) { touchSparkle->stopSystem(); }

void GamePlaySceneSelection::onTouchCancelled(stage::Touch*) { touchSparkle->stopSystem(); }

}  // namespace stablestyle
