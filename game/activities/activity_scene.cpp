/*
 * Runs the play that the activity scenes share, driven by one row of frame values. Initialisation
 * builds the scene from its files and decides whether play is possible; entering then holds
 * touches back with `busy` until the banner's setting reports it closed. After that a touch-down
 * goes through the frame's buttons and on to the activity, and moves and lifts drive the held
 * objects. A held object follows the finger, is tested against its target on each move, and either
 * reaches or rubs it or is sent home. `busy` blocks new touches, while `playable` keeps the
 * activity's own code from running on incomplete scene files.
 */
#include "activities/activity_scene.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "activities/activity_names.h"
#include "activities/timed_steps.h"
#include "promotion/big_banner_promotion.h"
#include "promotion/exit_menu.h"
#include "promotion/game_play.h"
#include "promotion/promotion_names.h"
#include "services/music_names.h"
#include "services/poll_until.h"
#include "stage/actions.h"
#include "stage/particle_system.h"
#include "stage/scene_files.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace activity_names;

namespace {

// The target's box in the space of the held object's parent: a target may sit inside another
// node (the bee inside the backdrop), whose space is the scene's only while its picture is
// exactly the screen's size.
stage::Rect targetBoxInSpaceOf(const stage::Node& target, const stage::Node& object) {
  const stage::Node* space = object.parent();
  const stage::Node* home = target.parent();
  if (space == home || space == nullptr || home == nullptr) return target.boundingBox();
  // Read from right to left: the box goes from the target's parent to world space, then into the
  // space of the object's parent, where the object's own bounding box lies.
  const stage::Affine toSpace = space->worldToNodeTransform() * home->nodeToWorldTransform();
  return toSpace.applyToRect(target.boundingBox());
}

}  // namespace

ActivityScene::ActivityScene(stage::Stage& stage, const ActivityFrameValues& values)
    : loadAd(stage), values_(values) {
  setName(values.className);
}

// The order matters. Textures are dropped before the first picture of this scene is made, the root
// must exist before the backdrop and pony are looked up in it, and the required nodes are checked
// before initActivity may use them. The buttons are made even when play is off, so the player can
// still leave.
bool ActivityScene::initWithPhysicsWorld(stage::PhysicsWorld* world) {
  if (!Layer::init()) return false;
  stage().textures().removeAll();
  busy = false;
  addBlackBand(stage(), this);
  setPhyWorld(world);
  registerListeners();
  buildSceneRoot();
  buildBackdrop();
  buildPony();
  playable = findRequiredNodes();
  if (playable) initActivity();
  LoadButton();
  return true;
}

void ActivityScene::setPhyWorld(stage::PhysicsWorld* world) {
  physicsWorld = world;
  const stage::Size size = visibleSize();
  auto edgeNode = stage::Node::create();
  edgeNode->setName(kEdgeNode);
  edgeNode->setPosition(size.width / 2, size.height / 2);
  edgeNode->setPhysicsBody(stage::PhysicsBody::createEdgeBox(size, {}, kEdgeWidth));
  addChild(edgeNode);
}

void ActivityScene::registerListeners() {
  stage::EventDispatcher& dispatcher = stage().dispatcher();

  auto contacts = stage::EventListenerPhysicsContact::create();
  contacts->onContactBegin = [](stage::PhysicsContact&) { return false; };
  contacts->onContactPreSolve = [](stage::PhysicsContact&, stage::PhysicsContactPreSolve&) {
    return false;
  };
  contacts->onContactPostSolve = [](stage::PhysicsContact&, const stage::PhysicsContactPostSolve&) {
  };
  dispatcher.addEventListenerWithSceneGraphPriority(contacts, this);

  stage().setAccelerometerEnabled(true);
  dispatcher.addEventListenerWithSceneGraphPriority(
      stage::EventListenerAcceleration::create(
          [this](const stage::Acceleration& reading) { onAcceleration(reading); }),
      this);

  auto touches = stage::EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this](stage::Touch* touch) { return onTouchBegan(touch); };
  touches->onTouchMoved = [this](stage::Touch* touch) { onTouchMoved(touch); };
  touches->onTouchEnded = [this](stage::Touch* touch) { onTouchEnded(touch); };
  touches->onTouchCancelled = [this](stage::Touch* touch) { onTouchCancelled(touch); };
  dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
}

void ActivityScene::buildSceneRoot() {
  std::shared_ptr<stage::Node> root = stage::loadSceneNode(stage(), values_.mainFile);
  // An empty node stands in for a scene file that fails to load. sceneRoot is therefore never
  // null, the lookups below simply find nothing, and findRequiredNodes turns play off.
  if (root == nullptr) root = stage::Node::create();
  root->setPosition(480, 320);
  root->setAnchorPoint({0.5f, 0.5f});
  sceneRoot = root.get();
  addChild(root, 0);
  rootTimeline = heldTimelineOn(stage(), sceneRoot, values_.mainFile, 0);
}

void ActivityScene::buildBackdrop() {
  promotionButton = sceneRoot->lookup(kPromotionButtonNode);
  backdrop = sceneRoot->lookup(kBackdropNode);
  backdropTimeline = heldTimelineOn(stage(), backdrop, values_.backdropTimelineFile, 0);
  if (backdrop == nullptr) return;
  backdropTimeline->play(kBirdAnimation, true);
  startButterflies(*this, backdrop);
}

void ActivityScene::buildPony() {
  ponyNode = sceneRoot->lookup(kPonyNode);
  breathingTimeline = heldTimelineOn(stage(), ponyNode, values_.ponyFile, 0);
  // Two timelines of the same file run on the pony, so breathing can loop while this one rests at
  // its start frame until play moves it.
  ponyTimeline = heldTimelineOn(stage(), ponyNode, values_.ponyFile, values_.ponyStartFrame);
  playOn(breathingTimeline, kBreathingAnimation, true);
}

// Checks every path before reporting, so one log line gives the whole count. With three activity
// nodes plus the pony and two of them absent, it says 2 of the 4 and names the first. `first`
// points into `paths`, which must not change during the loop.
bool ActivityScene::findRequiredNodes() {
  std::vector<std::string> paths = requiredNodes();
  paths.insert(paths.begin(), kPonyNode);
  std::size_t lacking = 0;
  const std::string* first = nullptr;
  for (const std::string& path : paths) {
    if (sceneRoot->lookup(path) != nullptr) continue;
    if (lacking++ == 0) first = &path;
  }
  if (lacking == 0) return true;
  stage().log().error(
      "%s: the scene files lack %zu of the %zu nodes play needs (first \"%s\"): play is off",
      values_.className, lacking, paths.size(), first->c_str());
  return false;
}

void ActivityScene::LoadButton() {
  if (values_.hasCamera) {
    auto camera = stage::Sprite::create(stage(), kCameraPicture);
    camera->setName(kCameraButtonNode);
    camera->setPosition(values_.cameraPosition);
    cameraButton = camera.get();
    addChild(camera, kButtonZ);
  }
  // The next button is made in every scene, even where its scale is 0, so nextTap's test and
  // theEnd can use the pointer without a null check.
  auto next = stage::Sprite::create(stage(), kNextPicture);
  next->setName(kNextButtonNode);
  next->setPosition(values_.nextPosition);
  nextButton = next.get();
  addChild(next, kButtonZ);
  if (values_.nextScale != 1) next->setScale(values_.nextScale);

  auto home = stage::Sprite::create(stage(), kHomePicture);
  home->setName(kHomeButtonNode);
  home->setPosition(values_.homePosition);
  homeButton = home.get();
  addChild(home, kButtonZ);

  addSoundButton(values_.soundButtonPosition, this);

  auto burst = stage::ParticleSystem::create(stage(), kFinishBurstFile);
  burst->setName(kFinishBurstNode);
  burst->setPosition(values_.finishBurstPosition);
  // Stopped at once, so the burst waits for restartFinishBurst.
  burst->stopSystem();
  finishBurst = burst.get();
  addChild(burst, kFinishBurstZ);

  touchSparkle = addTouchSparkle(stage(), this, kTouchSparkleFile);

  loadExtras();
}

void ActivityScene::onEnter() {
  loadInterAd(this, nullptr);
  if (std::shared_ptr<BigBannerPromotion> banner = BigBannerPromotion::scene(stage(), 1, 2)) {
    addChild(banner, kOverlayZ);
  }
  loadBigBanner();
  exitMenuLayer = addExitMenu(stage(), this);
  Layer::onEnter();
}

void ActivityScene::onEnterTransitionDidFinish() { Layer::onEnterTransitionDidFinish(); }

// Play starts once the banner is closed, checked now and every kGatePollSeconds.
void ActivityScene::loadBigBanner() {
  // Set before polling starts, because the first check can run at once and clear it; set
  // afterwards, it would undo that.
  busy = true;
  pollUntil(this, kGatePollSeconds, [this] {
    if (!stage().settings().getBool(promotion_names::kBigBannerCrossKey)) return false;
    busy = false;
    // With play off the wait still ends and the buttons work, but neither the start sound nor
    // startPlay follows.
    if (!playable) return true;
    if (values_.startSound != nullptr) playEffect(values_.startSound, false);
    startPlay();
    return true;
  });
}

void ActivityScene::moreappCheck() {
  pollUntil(this, kGatePollSeconds, [this] {
    if (!stage().settings().getBool(promotion_names::kMoreAppClickKey)) return false;
    busy = false;
    return true;
  });
}

bool ActivityScene::onTouchBegan(stage::Touch* touch) {
  if (!isSceneTouchEnable()) return false;
  const stage::Vec2 worldPoint = touch->getLocation();
  const stage::Vec2 scenePoint = convertToNodeSpace(worldPoint);
  if (busy) return false;
  // The count must bound this loop, not the array's size. The rows with three tests leave the
  // fourth element zero, which equals FrameTouchTest::promotion and would run that test twice.
  for (std::size_t i = 0; i < values_.touchTestCount; ++i) {
    runFrameTest(values_.touchTests[i], worldPoint);
  }
  return playable && touchDownPlay(scenePoint, worldPoint);
}

// The promotion button comes from the scene file and the camera only from some rows, so both may
// be null. Home and next are made in code for every row.
void ActivityScene::runFrameTest(FrameTouchTest test, stage::Vec2 worldPoint) {
  switch (test) {
    case FrameTouchTest::promotion:
      if (promotionButton != nullptr && promotionButton->hitTest(worldPoint)) promotionTap();
      break;
    case FrameTouchTest::home:
      if (homeButton->hitTest(worldPoint)) homeTap();
      break;
    case FrameTouchTest::next:
      // A scene without a next scene never shows its next button.
      if (values_.nextLeadsTo != nullptr && nextButton->hitTest(worldPoint)) nextTap();
      break;
    case FrameTouchTest::camera:
      // The snapshot is part of play: nothing to take while play is off.
      if (playable && cameraButton != nullptr && cameraButton->hitTest(worldPoint)) cameraTap();
      break;
  }
}

void ActivityScene::promotionTap() {
  busy = true;
  stopAllEffect();
  playEffect(music_names::kSelectionSound, false);
  // Cleared before moreappCheck starts, or its first look could find the value left from an
  // earlier visit and free the scene at once.
  stage().settings().setBool(promotion_names::kMoreAppClickKey, false);
  moreappCheck();
  if (std::shared_ptr<GamePlay> moreApps = GamePlay::scene(stage(), 1, 2))
    addChild(moreApps, kOverlayZ);
}

// The selection sound is played after the others are stopped, so it is not cut off with them. The
// listeners are removed before the next scene is made: an activity scene registers its own on the
// same stage during initialisation, and the reverse order would remove those too.
void ActivityScene::homeTap() {
  disableSceneTouch();
  stopAllActions();
  stopAllEffect();
  playEffect(music_names::kSelectionSound, false);
  stage().dispatcher().removeAllEventListeners();
  runWithInterScene(values_.homeLeadsTo(stage()));
}

// Needs a non-null nextLeadsTo, which runFrameTest checks before calling. The listeners go before
// the new scene is made, as in homeTap.
void ActivityScene::nextTap() {
  stopAllEffect();
  disableSceneTouch();
  playEffect(music_names::kSelectionSound, false);
  stage().dispatcher().removeAllEventListeners();
  runWithInterScene(values_.nextLeadsTo(stage()));
}

void ActivityScene::onTouchMoved(stage::Touch* touch) {
  const stage::Vec2 scenePoint = convertToNodeSpace(touch->getLocation());
  touchSparkle->setPosition(scenePoint);
  if (playable) touchMovePlay(scenePoint);
}

void ActivityScene::onTouchEnded(stage::Touch* touch) {
  const stage::Vec2 scenePoint = convertToNodeSpace(touch->getLocation());
  touchSparkle->stopSystem();
  if (playable) touchUpPlay(scenePoint);
}

// A cancelled touch counts as a lift, so a held object is not left hanging in mid-air.
void ActivityScene::onTouchCancelled(stage::Touch* touch) { onTouchEnded(touch); }

void ActivityScene::touchMovePlay(stage::Vec2 scenePoint) {
  moveHeldObjects(heldObjects, scenePoint);
}

void ActivityScene::touchUpPlay(stage::Vec2) { liftHeldObjects(heldObjects); }

void ActivityScene::onAcceleration(const stage::Acceleration&) {}

void ActivityScene::playRoot(const std::string& animation, bool loop) {
  rootTimeline->play(animation, loop);
}

// Differs from playRoot when the name is unknown: Timeline::play then returns early, so the root
// is left stopped here, while playRoot lets a running animation go on.
void ActivityScene::playRootFromStop(const std::string& animation) {
  rootTimeline->stopPlaying();
  rootTimeline->play(animation, false);
}

void ActivityScene::restartSparkleAt(stage::Vec2 point) { restartSparkle(touchSparkle, point); }

void ActivityScene::restartFinishBurst() { finishBurst->resetSystem(); }

// Gives 0 to count - 1; a draw of 23 with a count of 7 gives 2. The count must be above zero, as
// it is the divisor.
int ActivityScene::randomBelow(int count) {
  return static_cast<int>(stage().random()() % static_cast<unsigned>(count));
}

void ActivityScene::praise() {
  const int n = randomBelow(values_.praiseSoundCount);
  playEffect((values_.praiseSoundPrefix + std::to_string(n) + ".mp3").c_str(), false);
}

void ActivityScene::celebrate() {
  restartFinishBurst();
  playEffect(kStepDoneSound, false);
}

void ActivityScene::celebrateAndPraise() {
  celebrate();
  praise();
}

// The buttons are scaled to nothing and not removed, so the pointers to them stay valid.
void ActivityScene::theEnd() {
  homeButton->setScale(0);
  nextButton->setScale(0);
  hideSoundBtn();
  showLevelUp(stage(), this, values_.activityNumber, kLevelUpZ);
}

// --- held objects ----------------------------------------------------------------------------

bool HeldObject::reachesTarget() const {
  // Compares bounding boxes, not pixels, so overlapping transparent corners count as a touch. An
  // object without a target never reaches one.
  return target != nullptr && node->boundingBox().intersects(targetBoxInSpaceOf(*target, *node));
}

// The first layer alone measures progress, so the rule needs at least one layer. A rising layer is
// done at doneAt or above, a fading one only below it: with doneAt 10, opacity 10 is not yet done
// and 5 is. A fading layer therefore needs a doneAt above 0.
bool HeldObject::rubDone() const {
  const RubLayer& gauge = rub.layers.front();
  const int opacity = gauge.layer->opacity();
  return gauge.step > 0 ? opacity >= rub.doneAt : opacity < rub.doneAt;
}

// The first enabled object under the finger that can be held wins, so list order decides between
// overlapping ones. A tap-only object makes pickUp return false, and the search goes on to the
// objects after it.
bool ActivityScene::pickHeldObject(std::span<HeldObject* const> objects, stage::Vec2 worldPoint) {
  for (HeldObject* object : objects) {
    if (!object->enabled || !object->node->hitTest(worldPoint)) continue;
    if (pickUp(*object, convertToNodeSpace(worldPoint))) return true;
  }
  return false;
}

// Returns whether the object is now held. A tap-only object must have onPicked set, since it is
// called unchecked; for the others it is optional. It runs after the held scale, rotation and
// position are applied, so it can override them, and before `held` is set.
bool ActivityScene::pickUp(HeldObject& object, stage::Vec2 scenePoint) {
  if (object.pickSound != nullptr) playEffect(object.pickSound, false);
  if (!object.pickAnimation.empty()) playRootFromStop(object.pickAnimation);
  if (object.tapOnly) {
    object.onPicked();
    return false;
  }
  if (object.heldScale) object.node->setScale(*object.heldScale);
  if (object.heldRotation) object.node->setRotation(*object.heldRotation);
  if (object.pickedUnderFinger) object.node->setPosition(scenePoint);
  if (object.onPicked) object.onPicked();
  object.held = true;
  return true;
}

void ActivityScene::moveHeldObjects(std::span<HeldObject* const> objects, stage::Vec2 p) {
  // The held objects are collected before any callback runs, so one picked up by a callback waits
  // for the next move.
  std::vector<HeldObject*> held;
  for (HeldObject* object : objects) {
    if (object->held) held.push_back(object);
  }
  for (HeldObject* object : held) {
    dragOrSendHome(*object, p);
    testTarget(*object);
  }
}

void ActivityScene::liftHeldObjects(std::span<HeldObject* const> objects) {
  for (HeldObject* object : objects) {
    // Cleared for every object, held or not, so the next rub starts its looped sound again.
    object->loopSoundOn = false;
    if (object->held) sendHome(*object);
  }
}

// Tests where the object is now, not where the finger is. With the band at 544, an object at y 540
// still jumps to a finger at 600; the next move finds it at 600 and sends it home.
void ActivityScene::dragOrSendHome(HeldObject& object, stage::Vec2 p) {
  if (object.node->position().y < values_.dragRules.topBandY) {
    object.node->setPosition(p);
  } else {
    sendHome(object);
  }
}

// An object that does not fly home is only let go: `busy` stays as it was and onReturned is not
// called. For one that flies, `busy` blocks new touches and is not cleared here.
void ActivityScene::sendHome(HeldObject& object) {
  object.held = false;
  if (object.onLetGo) object.onLetGo();
  if (!object.fliesHome) return;
  busy = true;
  flyHome(object);
  // The step keeps a reference, so the object must outlive the delay. returnDelay is independent
  // of the flight time: a delay under the rows' 0.3 seconds calls onReturned while the object is
  // still moving.
  TimedSteps(this).after(object.returnDelay, [&object] { object.onReturned(); }).run();
}

void ActivityScene::flyHome(const HeldObject& object) {
  object.node->runAction(stage::MoveTo::create(values_.dragRules.flightSeconds, object.home));
}

// Runs on each move of a held object. A rub is checked for completion before it is advanced, so
// onReached comes one move after the last step: from opacity 0 with step 5 and doneAt 15, three
// moves reach 15 and the fourth calls it.
void ActivityScene::testTarget(HeldObject& object) {
  if (!object.rubs()) {
    if (object.reachesTarget()) object.onReached();
    return;
  }
  if (!object.reachesTarget()) {
    rubAway(object);
  } else if (object.rubDone()) {
    object.onReached();
  } else {
    rubOnce(object);
  }
}

void ActivityScene::rubOnce(HeldObject& object) {
  const RubRule& rub = object.rub;
  for (const RubLayer& layer : rub.layers) {
    // The sum is made in int and clamped before narrowing; 250 plus a step of 10 becomes 255 and
    // does not wrap round to 4.
    const int opacity = std::clamp(layer.layer->opacity() + layer.step, 0, 255);
    layer.layer->setOpacity(static_cast<std::uint8_t>(opacity));
  }
  // A positive soundEvery plays the sound once per that many rubs: with 5, on the fifth and tenth.
  // Otherwise the sound is started as a loop, and loopSoundOn keeps later moves from starting it
  // again.
  if (rub.sound != nullptr && rub.soundEvery > 0) {
    if (++object.rubCount % rub.soundEvery == 0) playEffect(rub.sound, false);
  } else if (rub.sound != nullptr && !object.loopSoundOn) {
    object.loopSoundOn = true;
    playEffect(rub.sound, true);
  }
  if (rub.shown != nullptr) rub.shown->setVisible(true);
}

// The layers keep their opacity, so rubbing resumes where it stopped; only the sound count starts
// over. quietOffTarget silences all effects, not just this object's.
void ActivityScene::rubAway(HeldObject& object) {
  object.rubCount = 0;
  object.loopSoundOn = false;
  if (object.rub.shown != nullptr) object.rub.shown->setVisible(false);
  if (object.rub.quietOffTarget) stopAllEffect();
}

// Takes the layers to their full end value, since doneAt can be met earlier: a rising layer that
// counted as done at 240 jumps to 255. The object is released without sendHome, so neither onLetGo
// nor the flight runs, and disabling it keeps pickHeldObject from choosing it again.
void ActivityScene::finishRub(HeldObject& object) {
  stopAllEffect();
  for (const RubLayer& layer : object.rub.layers) layer.layer->setOpacity(layer.step > 0 ? 255 : 0);
  object.rubCount = 0;
  object.loopSoundOn = false;
  if (object.rub.shown != nullptr) object.rub.shown->setVisible(false);
  object.held = false;
  object.enabled = false;
}

}  // namespace stablestyle
