#pragma once
// The frame that the four activity scenes share: the scene and layer factories, the
// initialisation preamble, the buttons and particle systems, scene entry with the ad overlay,
// the banner and the exit menu, the banner and more-apps gates, the frame's part of the touch
// handlers and the ways the scene is left. A scene class gives its row of the per-scene values
// and its own play through the hooks below.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "activities/activity_frame_values.h"
#include "activities/held_object.h"
#include "activities/screen_parts.h"
#include "promotion/load_ad.h"
#include "stage/layer.h"
#include "stage/physics.h"
#include "stage/scene.h"
#include "stage/touch.h"

namespace stage {
class Node;
class ParticleSystem;
class PhysicsWorld;
class Sprite;
class Timeline;
}  // namespace stage

namespace stablestyle {

class ActivityScene : public stage::Layer, public loadAd {
 public:
  ActivityScene(stage::Stage& stage, const ActivityFrameValues& values);

  // A new scene on `stage` with a physics world holding a new `T` layer made for that world.
  template <class T>
  static std::shared_ptr<stage::Scene> makeScene(stage::Stage& stage);
  // A new `T` layer on `stage`, initialised for `world`; null when the initialisation fails.
  template <class T>
  static std::shared_ptr<T> makeLayer(stage::Stage& stage, stage::PhysicsWorld* world);

  // The initialisation step: the preamble, the scene's own nodes, then LoadButton().
  virtual bool initWithPhysicsWorld(stage::PhysicsWorld* world);
  void setPhyWorld(stage::PhysicsWorld* world);
  void LoadButton();
  void loadBigBanner();
  void moreappCheck();

  // Engine callbacks.
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  bool onTouchBegan(stage::Touch* touch);
  void onTouchMoved(stage::Touch* touch);
  void onTouchEnded(stage::Touch* touch);
  void onTouchCancelled(stage::Touch* touch);
  void onAcceleration(const stage::Acceleration& reading);

  const ActivityFrameValues& frameValues() const { return values_; }
  bool isBusy() const { return busy; }
  // False when the scene files lack a node that play needs.
  bool isPlayable() const { return playable; }

 protected:
  // Paths below the scene root of the nodes the scene's own play looks up (the frame adds the
  // pony). When the scene files lack one, play stays off: the scene shows what it has, and its
  // buttons, the overlays and the back key still answer.
  virtual std::vector<std::string> requiredNodes() const { return {}; }
  // The scene's own nodes and state (after the frame's scene root, backdrop and pony); only run
  // when every required node is there.
  virtual void initActivity() = 0;
  // The scene's extras after the frame's buttons.
  virtual void loadExtras() {}
  // The start of play, when the banner has closed.
  virtual void startPlay() = 0;
  // The activity's part of a touch-down, after the frame's tests; returns whether it claims.
  virtual bool touchDownPlay(stage::Vec2 scenePoint, stage::Vec2 worldPoint) = 0;
  // The activity's part of a move and of a lift (after the sparkle has followed or stopped): by
  // default the move and the lift of `heldObjects`.
  virtual void touchMovePlay(stage::Vec2 scenePoint);
  virtual void touchUpPlay(stage::Vec2 scenePoint);
  virtual void cameraTap() {}

  // Plays `animation` of the scene file's root timeline; from a stop, once.
  void playRoot(const std::string& animation, bool loop);
  void playRootFromStop(const std::string& animation);
  // Moves the finger sparkle to `point` and starts it anew.
  void restartSparkleAt(stage::Vec2 point);
  void restartFinishBurst();
  // A pseudo-random index 0 .. count - 1 from the game's seeded random source.
  int randomBelow(int count);
  // One of the scene's praise sounds, drawn at random.
  void praise();
  // The finish burst and the completion sound that end a step; then, with a praise sound.
  void celebrate();
  void celebrateAndPraise();
  // The end of the activity: the round buttons and the sound toggle hidden, the level-up
  // pop-up of the scene's activity number shown.
  void theEnd();

  // --- held objects, moved by the scene's drag rules ---------------------------------------
  // The pick step of a touch-down at `worldPoint`: the first armed object, in the given order,
  // that the point hits (Node::hitTest) is picked up; the step goes on past a tap-only object.
  // Whether one is held.
  bool pickHeldObject(std::span<HeldObject* const> objects, stage::Vec2 worldPoint);
  // The one pick rule, also of an object chosen elsewhere (the item grid's thumbnails): its pick
  // sound and animation, then a tap-only object runs its hook and holds nothing (false); any
  // other takes its held scale and rotation, goes under the finger at `scenePoint` when it is
  // picked so, runs its pick hook and is held (true).
  bool pickUp(HeldObject& object, stage::Vec2 scenePoint);
  // A move event: for every object held when it came, in the given order, the drag rule and then
  // the target test, which also runs for an object that the drag rule has just sent home.
  void moveHeldObjects(std::span<HeldObject* const> objects, stage::Vec2 p);
  // A lift: every held object goes home; no looped rub sound counts as running any more.
  void liftHeldObjects(std::span<HeldObject* const> objects);
  // The drag rule: the object follows `p` while it is below the top band, else it goes home.
  void dragOrSendHome(HeldObject& object, stage::Vec2 p);
  // Let go: `held` cleared and the object's own undoing; then, for an object that flies home,
  // `busy`, the flight and, after the return delay, its return hook.
  void sendHome(HeldObject& object);
  void flyHome(const HeldObject& object);
  // The target test of one move event: the success on touching the target, or the rub rule.
  void testTarget(HeldObject& object);
  // One move event of a rub over the target (the gauge not yet at its threshold).
  void rubOnce(HeldObject& object);
  // The object left its target: the run of events and the looped sound end, sounds stop unless
  // the rub plays on off its target.
  void rubAway(HeldObject& object);
  // A finished rub: sounds stopped, the layers at their end opacities, the sound state reset,
  // the shown node hidden, the object neither held nor armed.
  void finishRub(HeldObject& object);

  stage::PhysicsWorld* physicsWorld = nullptr;
  stage::Node* exitMenuLayer = nullptr;
  stage::Sprite* homeButton = nullptr;
  stage::Sprite* nextButton = nullptr;
  stage::Sprite* cameraButton = nullptr;
  stage::Node* promotionButton = nullptr;
  stage::Node* sceneRoot = nullptr;
  stage::Timeline* rootTimeline = nullptr;
  stage::Node* backdrop = nullptr;
  stage::Timeline* backdropTimeline = nullptr;
  stage::Node* ponyNode = nullptr;
  stage::Timeline* breathingTimeline = nullptr;
  stage::Timeline* ponyTimeline = nullptr;
  bool busy = false;
  bool playable = true;
  stage::ParticleSystem* touchSparkle = nullptr;
  stage::ParticleSystem* finishBurst = nullptr;
  // The scene's held objects in the order of its move blocks (each one's drag rule and target
  // test); the default move and lift run over them.
  std::vector<HeldObject*> heldObjects;

 private:
  void registerListeners();
  void buildSceneRoot();
  void buildBackdrop();
  void buildPony();
  // Looks every required node up (a missing one is recorded); false, with one error line, when
  // one is missing.
  bool findRequiredNodes();
  void runFrameTest(FrameTouchTest test, stage::Vec2 worldPoint);
  void promotionTap();
  // Leaving: the home button locks touch and stops the layer's delayed calls first, the next
  // button stops the sounds first; both drop every listener and switch through the fade.
  void homeTap();
  void nextTap();

  const ActivityFrameValues& values_;
};

template <class T>
std::shared_ptr<stage::Scene> ActivityScene::makeScene(stage::Stage& stage) {
  auto scene = stage::Scene::createWithPhysics();
  if (auto layer = makeLayer<T>(stage, scene->physicsWorld())) scene->addChild(layer, 0);
  return scene;
}

template <class T>
std::shared_ptr<T> ActivityScene::makeLayer(stage::Stage& stage, stage::PhysicsWorld* world) {
  auto layer = std::make_shared<T>(stage);
  if (!layer->initWithPhysicsWorld(world)) return nullptr;
  return layer;
}

}  // namespace stablestyle
