// Touch, key and accelerometer dispatch: priority order, claims, swallowing, multi-touch
// listeners, node-bound listeners off the stage, and changes made from inside handlers.

#include <gtest/gtest.h>

#include "stage/event_dispatcher.h"
#include "stage/scene.h"
#include "support/headless_stage.h"

namespace {

using stage::EventListenerTouchAllAtOnce;
using stage::EventListenerTouchOneByOne;
using stage::Touch;
using stage::TouchPhase;
using stage::Vec2;
using Log = std::vector<std::string>;

// A one-at-a-time listener that writes "tag:phase" and claims the began when `claims` says so.
std::shared_ptr<EventListenerTouchOneByOne> oneByOne(Log& log, const std::string& tag,
                                                     std::function<bool(Touch*)> claims = nullptr,
                                                     bool swallow = false) {
  auto l = EventListenerTouchOneByOne::create();
  l->setSwallowTouches(swallow);
  // The closures outlive this call, so they copy the tag and the claim test. The log is held by
  // reference and must outlive the listener.
  l->onTouchBegan = [&log, tag, claims](Touch* t) {
    log.push_back(tag + ":began");
    // Calling an empty std::function would throw, so a listener without a claim test declines
    // instead: it logs its began and no later phase.
    return claims ? claims(t) : false;
  };
  l->onTouchMoved = [&log, tag](Touch*) { log.push_back(tag + ":moved"); };
  l->onTouchEnded = [&log, tag](Touch*) { log.push_back(tag + ":ended"); };
  l->onTouchCancelled = [&log, tag](Touch*) { log.push_back(tag + ":cancelled"); };
  return l;
}

bool always(Touch*) { return true; }

// Unlike oneByOne, each entry ends with the touch id, and a call that carries several touches logs
// one entry for each: touch 2 beginning gives "multi:began2".
std::shared_ptr<EventListenerTouchAllAtOnce> allAtOnce(Log& log, const std::string& tag) {
  auto l = EventListenerTouchAllAtOnce::create();
  // Builds the handler for one phase. Copying the bare phase pointer is enough, because it points
  // to a string literal that lives as long as the program.
  auto rec = [&log, tag](const char* phase) {
    return [&log, tag, phase](const std::vector<Touch*>& ts) {
      for (Touch* t : ts) log.push_back(tag + ":" + phase + std::to_string(t->id));
    };
  };
  l->onTouchesBegan = rec("began");
  l->onTouchesMoved = rec("moved");
  l->onTouchesEnded = rec("ended");
  l->onTouchesCancelled = rec("cancelled");
  return l;
}

// Every test starts with a plain scene already running and ends with a check of the stage, which
// reports trouble as text and an intact state as an empty string.
class Dispatch : public testing::Test {
 protected:
  void SetUp() override {
    scene = stage::Scene::create();
    h->runWithScene(scene);
  }
  void TearDown() override { EXPECT_EQ(h->validate(), ""); }
  stage::EventDispatcher& dispatcher() { return h->dispatcher(); }
  // Sends the phases of one touch; the dispatcher must be whole after each of them.
  void tap(int id, Vec2 at,
           std::initializer_list<TouchPhase> phases = {TouchPhase::began, TouchPhase::moved,
                                                       TouchPhase::ended}) {
    // All phases are sent at the same location. A test whose touch has to travel, or that changes
    // the stage between two phases, calls h->touch itself or splits the phases over several taps.
    for (TouchPhase p : phases) {
      h->touch(p, id, at);
      EXPECT_EQ(h->validate(), "") << "after phase " << static_cast<int>(p) << " of touch " << id;
    }
  }
  std::shared_ptr<stage::Node> addNode(const std::shared_ptr<stage::Node>& parent, int z = 0) {
    auto n = stage::Node::create();
    parent->addChild(n, z);
    return n;
  }
  // Members are destroyed in reverse order of declaration, so this must stay above h: the
  // listeners the stage still holds refer to it.
  Log log;  // outlives the stage
  stagetest::HeadlessStage h;
  // A second owner of the running scene besides the stage. A test that expects the scene to be
  // freed has to reset this first.
  std::shared_ptr<stage::Scene> scene;
};

TEST_F(Dispatch, OnlyTheClaimerGetsMovesAndEnd) {
  // Both "claims" and "late" return true, yet only "claims" is expected to hear the later phases:
  // the first to claim in priority order owns the touch. The began still travels on to "late",
  // because nothing swallows it.
  dispatcher().addEventListenerWithFixedPriority(oneByOne(log, "declines"), -1);
  dispatcher().addEventListenerWithFixedPriority(oneByOne(log, "claims", always), 1);
  dispatcher().addEventListenerWithFixedPriority(oneByOne(log, "late", always), 2);
  tap(1, {10, 10});
  EXPECT_EQ(log,
            (Log{"declines:began", "claims:began", "late:began", "claims:moved", "claims:ended"}));
  log.clear();
  // A cancelled touch follows the same rule as an ended one and reaches the owner alone.
  tap(2, {10, 10}, {TouchPhase::began, TouchPhase::cancelled});
  EXPECT_EQ(log, (Log{"declines:began", "claims:began", "late:began", "claims:cancelled"}));
}

// Fixed below 0 ascending, node-bound topmost first (reverse drawing order, global z
// included), fixed above 0 ascending; ties in order of registration.
TEST_F(Dispatch, BeganIsOfferedInPriorityOrder) {
  // By local z the drawing order is low (0), midChild, mid (1), high (5); midChild comes before
  // its parent because its z is negative. Global z 2 then lifts top over all of them despite its
  // local z of 0. Reversed, this gives top, high, mid, midChild, low.
  auto low = addNode(scene, 0);
  auto mid = addNode(scene, 1);
  auto midChild = addNode(mid, -1);
  auto high = addNode(scene, 5);
  auto top = addNode(scene, 0);
  top->setGlobalZOrder(2);
  auto& d = dispatcher();
  // The listeners are registered in a mixed order, so the expected log cannot come from
  // registration order alone. Only the two pairs that tie, on mid and on fixed priority 1, depend
  // on it.
  d.addEventListenerWithFixedPriority(oneByOne(log, "fixed3"), 3);
  d.addEventListenerWithSceneGraphPriority(oneByOne(log, "midChild"), midChild.get());
  d.addEventListenerWithFixedPriority(oneByOne(log, "fixed-1"), -1);
  d.addEventListenerWithSceneGraphPriority(oneByOne(log, "low"), low.get());
  d.addEventListenerWithSceneGraphPriority(oneByOne(log, "top"), top.get());
  d.addEventListenerWithFixedPriority(oneByOne(log, "fixed1"), 1);
  d.addEventListenerWithSceneGraphPriority(oneByOne(log, "high"), high.get());
  d.addEventListenerWithFixedPriority(oneByOne(log, "fixed-5"), -5);
  d.addEventListenerWithSceneGraphPriority(oneByOne(log, "mid"), mid.get());
  d.addEventListenerWithSceneGraphPriority(oneByOne(log, "mid-second"), mid.get());
  d.addEventListenerWithFixedPriority(oneByOne(log, "fixed1-second"), 1);
  // No listener here claims or swallows, so a single began passes through all eleven.
  tap(1, {0, 0}, {TouchPhase::began});
  EXPECT_EQ(log, (Log{"fixed-5:began", "fixed-1:began", "top:began", "high:began", "mid:began",
                      "mid-second:began", "midChild:began", "low:began", "fixed1:began",
                      "fixed1-second:began", "fixed3:began"}));
}

TEST_F(Dispatch, SwallowingHidesATouchBelowWhileMultiTouchSeesTheRest) {
  // Claims by position: the touch at x 50 is taken, the one at x 500 is declined.
  auto left = [](Touch* t) { return t->location.x < 100; };
  dispatcher().addEventListenerWithFixedPriority(oneByOne(log, "swallower", left, true), -1);
  dispatcher().addEventListenerWithFixedPriority(oneByOne(log, "below"), 1);
  dispatcher().addEventListenerWithFixedPriority(allAtOnce(log, "multi"), 2);
  tap(1, {50, 50});  // claimed and swallowed
  // Swallowing covers the whole touch: neither "below" nor "multi" hears its began, its moves or
  // its end.
  EXPECT_EQ(log, (Log{"swallower:began", "swallower:moved", "swallower:ended"}));
  log.clear();
  tap(2, {500, 50});  // nobody claims
  // The swallow flag has no effect without a claim. "below" gets the began but declines it, while
  // "multi" needs no claim to hear all three phases.
  EXPECT_EQ(
      log, (Log{"swallower:began", "below:began", "multi:began2", "multi:moved2", "multi:ended2"}));
}

TEST_F(Dispatch, AClaimThatDoesNotSwallowStillReachesMultiTouch) {
  dispatcher().addEventListenerWithFixedPriority(oneByOne(log, "claims", always), -1);
  dispatcher().addEventListenerWithFixedPriority(allAtOnce(log, "multi"), 1);
  tap(4, {1, 1});
  // Each phase is delivered to both listeners before the next one is sent, so the entries
  // alternate.
  EXPECT_EQ(log, (Log{"claims:began", "multi:began4", "claims:moved", "multi:moved4",
                      "claims:ended", "multi:ended4"}));
}

TEST_F(Dispatch, RemovingEveryListenerInsideAHandlerStopsAtOnce) {
  auto& d = dispatcher();
  auto killer = oneByOne(log, "killer");
  // Replaces the handler that oneByOne installed. It captures by reference and so adds no owner of
  // the listener.
  killer->onTouchBegan = [&](Touch*) {
    log.push_back("killer:began");
    // This also removes the listener whose handler is running. The lines after it still use the
    // captures, so the dispatcher has to keep the listener alive until the handler returns.
    d.removeAllEventListeners();
    d.addEventListenerWithFixedPriority(oneByOne(log, "newcomer"), 5);  // after this dispatch
    return false;
  };
  d.addEventListenerWithFixedPriority(killer, -2);
  d.addEventListenerWithFixedPriority(oneByOne(log, "next"), -1);
  // The scene owns the new node, so the raw pointer stays valid after the temporary shared pointer
  // is gone.
  d.addEventListenerWithSceneGraphPriority(oneByOne(log, "node"), addNode(scene).get());
  d.addEventListenerWithFixedPriority(allAtOnce(log, "multi"), 1);
  killer.reset();  // the dispatcher's reference is the only one left
  tap(1, {0, 0}, {TouchPhase::began});
  EXPECT_EQ(log, (Log{"killer:began"}));
  // Only the newcomer is counted: the removed listeners are gone from the count once the dispatch
  // is over.
  EXPECT_EQ(d.listenerCount(), 1u);
  EXPECT_EQ(d.validate(), "");
  log.clear();
  tap(2, {0, 0}, {TouchPhase::began});
  EXPECT_EQ(log, (Log{"newcomer:began"}));
}

// Removed from its own handler, or from outside between two phases (a frame's action).
TEST_F(Dispatch, AClaimerRemovedMidTouchHearsNothingMore) {
  auto& d = dispatcher();
  auto inside = oneByOne(log, "inside", always);
  // The test keeps its own reference to the listener, so this ends the registration and the claim
  // but does not destroy the object.
  inside->onTouchMoved = [&](Touch*) {
    log.push_back("inside:moved");
    d.removeEventListener(inside.get());
  };
  d.addEventListenerWithFixedPriority(inside, 1);
  // The second moved and the ended find no owner, which is why the log stops at the first moved.
  tap(1, {0, 0}, {TouchPhase::began, TouchPhase::moved, TouchPhase::moved, TouchPhase::ended});
  EXPECT_EQ(log, (Log{"inside:began", "inside:moved"}));

  log.clear();
  auto outside = oneByOne(log, "outside", always);
  d.addEventListenerWithFixedPriority(outside, 1);
  tap(2, {0, 0}, {TouchPhase::began, TouchPhase::moved});
  d.removeEventListener(outside.get());
  EXPECT_EQ(h->validate(), "");
  // Carries on touch 2 without a new began, so the removed listener would be heard here if its
  // claim had survived.
  tap(2, {0, 0}, {TouchPhase::moved, TouchPhase::ended});
  EXPECT_EQ(log, (Log{"outside:began", "outside:moved"}));
}

// A handler that replaces the running scene at once (runWithScene) or drops its own handler
// leaves the rest of the dispatch safe: nothing it still uses is freed under it.
TEST_F(Dispatch, HandlersMayReplaceTheSceneOrThemselvesMidDispatch) {
  auto& d = dispatcher();
  auto next = stage::Scene::create();
  auto nextNode = addNode(next);
  auto replacer = oneByOne(log, "replacer");
  // The tag is a copy inside the closure. Reading it after the handler has been cleared and the
  // scene replaced works only if the dispatcher keeps the running function alive.
  replacer->onTouchBegan = [&, tag = std::string(64, 'r')](Touch*) {
    replacer->onTouchBegan = nullptr;  // once only; the closure running now dies here
    h->runWithScene(next);             // the old scene's last owner lets go
    log.push_back(tag.substr(0, 8));
    return false;
  };
  d.addEventListenerWithFixedPriority(replacer, -1);
  // The node is not on the stage when touch 1 begins. Its scene starts running during that
  // dispatch, yet the listener is first heard with touch 2.
  d.addEventListenerWithSceneGraphPriority(allAtOnce(log, "nextNode"), nextNode.get());
  d.addEventListenerWithFixedPriority(allAtOnce(log, "multi"), 1);
  addNode(scene);
  const std::weak_ptr<stage::Scene> old = scene;
  // Leaves the stage as the only owner, so the weak pointer shows whether the old scene was really
  // freed.
  scene.reset();
  tap(1, {0, 0}, {TouchPhase::began});
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(log, (Log{"rrrrrrrr", "multi:began1"}));
  log.clear();
  tap(2, {0, 0}, {TouchPhase::began});
  EXPECT_EQ(log, (Log{"nextNode:began2", "multi:began2"}));
}

TEST_F(Dispatch, NodeBoundListenersListenOnlyWhileTheirNodeRuns) {
  auto node = stage::Node::create();
  dispatcher().addEventListenerWithSceneGraphPriority(oneByOne(log, "node", always), node.get());
  tap(1, {0, 0});
  EXPECT_TRUE(log.empty()) << "off the stage";
  // The registration made off the stage takes effect now; the listener is not added a second time.
  scene->addChild(node);
  tap(2, {0, 0});
  EXPECT_EQ(log, (Log{"node:began", "node:moved", "node:ended"}));
  log.clear();
  node->removeFromParent();
  tap(3, {0, 0});
  EXPECT_TRUE(log.empty()) << "removed from the stage";
  // Leaving the stage silences the listener but keeps it registered, so the node could come back
  // and be heard again.
  EXPECT_EQ(dispatcher().listenerCount(), 1u);
  node.reset();  // the listener dies with its node
  EXPECT_EQ(dispatcher().listenerCount(), 0u);
  tap(4, {0, 0});
  EXPECT_TRUE(log.empty());
}

// Scene after scene with no input between them: the listeners of the nodes left behind are let
// go when their scene leaves, so they do not pile up (each holds its node's memory).
TEST_F(Dispatch, ListenersOfGoneNodesAreLetGoWithoutAnyInput) {
  std::vector<std::weak_ptr<stage::EventListener>> earlier;
  for (int i = 0; i < 3; ++i) {
    auto next = stage::Scene::create();
    auto node = addNode(next);
    auto listener = oneByOne(log, "node", always);
    earlier.push_back(listener);
    // Moving the pointer leaves the test with only a weak one, so expiry shows that the dispatcher
    // has let go.
    dispatcher().addEventListenerWithSceneGraphPriority(std::move(listener), node.get());
    h->runWithScene(next);
  }
  EXPECT_TRUE(earlier[0].expired()) << "the first scene's listener is still held";
  EXPECT_TRUE(earlier[1].expired()) << "the second scene's listener is still held";
  EXPECT_FALSE(earlier[2].expired()) << "the running scene's listener";
  h->replaceScene(stage::Scene::create(), 0.5);  // and when a fade ends
  // The fade starts at the end of the first frame and takes 15 frames of 1/30 s; one second is 30
  // frames and so runs past its end.
  h.stepSeconds(1);
  EXPECT_TRUE(earlier[2].expired()) << "the third scene's listener is still held";
}

TEST_F(Dispatch, AClaimerWhoseNodeLeavesTheStageMidTouchHearsNoMore) {
  auto node = addNode(scene);
  dispatcher().addEventListenerWithSceneGraphPriority(oneByOne(log, "node", always), node.get());
  h->touch(TouchPhase::began, 1, {0, 0});
  // The test still owns the node, so the listener is not dropped with it. It falls silent because
  // its node no longer runs, and no cancelled is sent to it either.
  node->removeFromParent();
  h->touch(TouchPhase::moved, 1, {5, 5});
  h->touch(TouchPhase::ended, 1, {5, 5});
  EXPECT_EQ(log, (Log{"node:began"}));
}

TEST_F(Dispatch, DisabledListenersAreSkipped) {
  auto l = oneByOne(log, "l", always);
  dispatcher().addEventListenerWithFixedPriority(l, 1);
  // Disabled after registration: the listener stays registered but is not even offered the began.
  l->setEnabled(false);
  tap(1, {0, 0});
  EXPECT_TRUE(log.empty());
}

TEST_F(Dispatch, KeysGoToKeyListenersInPriorityOrder) {
  // The log prints key codes as numbers, so these values explain the entries below: escape shares
  // 6 with back, and backspace is 7.
  EXPECT_EQ(static_cast<int>(stage::KeyCode::back), 6);
  EXPECT_EQ(stage::KeyCode::escape, stage::KeyCode::back);
  EXPECT_EQ(static_cast<int>(stage::KeyCode::backspace), 7);
  auto keys = [this](const std::string& tag) {
    auto l = stage::EventListenerKeyboard::create();
    l->onKeyPressed = [this, tag](stage::KeyCode k) {
      log.push_back(tag + ":down" + std::to_string(static_cast<int>(k)));
    };
    l->onKeyReleased = [this, tag](stage::KeyCode k) {
      log.push_back(tag + ":up" + std::to_string(static_cast<int>(k)));
    };
    return l;
  };
  dispatcher().addEventListenerWithFixedPriority(keys("after"), 1);
  dispatcher().addEventListenerWithSceneGraphPriority(keys("node"), addNode(scene).get());
  dispatcher().addEventListenerWithFixedPriority(keys("first"), -1);
  // Keys have no claim step: each listener hears the press and the release, in the same order as
  // for touches.
  h->key(stage::KeyCode::escape, true);
  h->key(stage::KeyCode::backspace, false);
  EXPECT_EQ(
      log, (Log{"first:down6", "node:down6", "after:down6", "first:up7", "node:up7", "after:up7"}));
}

TEST_F(Dispatch, AccelerationArrivesOnlyWhileTheAccelerometerIsOn) {
  int readings = 0;
  dispatcher().addEventListenerWithSceneGraphPriority(
      stage::EventListenerAcceleration::create([&](const stage::Acceleration&) { ++readings; }),
      addNode(scene).get());
  // A reading sent while the accelerometer is off is dropped, not kept for later: after switching
  // on, the count is 1 and not 2.
  h->acceleration({0, 0, -1, 0});
  EXPECT_EQ(readings, 0);
  h->setAccelerometerEnabled(true);
  h->acceleration({0, 0, -1, 0});
  EXPECT_EQ(readings, 1);
}

TEST_F(Dispatch, TouchesAreTracedWithTheirPhase) {
  // No listener is registered, so the trace does not depend on anyone hearing the touch.
  tap(1, {12, 34}, {TouchPhase::began, TouchPhase::ended});
  EXPECT_TRUE(h.trace.contains("touch", {{"phase", "began"}, {"x", 12}, {"y", 34}}));
  EXPECT_TRUE(h.trace.contains("touch", {{"phase", "ended"}}));
}

TEST_F(Dispatch, TheTouchCarriesItsStartAndPreviousLocations) {
  std::vector<Touch> seen;
  auto l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch* t) {
    // Stores a copy, so each entry keeps the locations as they were in that phase.
    seen.push_back(*t);
    // Without this claim the moves would not arrive and only one entry would be stored.
    return true;
  };
  l->onTouchMoved = [&](Touch* t) { seen.push_back(*t); };
  dispatcher().addEventListenerWithFixedPriority(l, 1);
  h->touch(TouchPhase::began, 7, {1, 2});
  h->touch(TouchPhase::moved, 7, {3, 4});
  h->touch(TouchPhase::moved, 7, {5, 6});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].id, 7);
  EXPECT_EQ(seen[2].location, (Vec2{5, 6}));
  // The previous location is that of the phase just before, {3, 4}, while the start stays at the
  // began, {1, 2}, however many moves follow.
  EXPECT_EQ(seen[2].previousLocation, (Vec2{3, 4}));
  EXPECT_EQ(seen[2].startLocation, (Vec2{1, 2}));
}

}  // namespace
