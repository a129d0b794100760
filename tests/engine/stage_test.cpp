// The stage's frame loop on stage time: delays, stopping and restarting, the main-thread queue,
// the order of actions and updates in a frame, the stage a node finds, captures and termination.

#include "stage/stage.h"

#include <gtest/gtest.h>

#include "stage/actions.h"
#include "stage/layer.h"
#include "stage/scene.h"
#include "support/headless_stage.h"
#include "support/scene_recorder.h"

namespace {

using stagetest::CountingAction;
using stagetest::HeadlessStage;
using stagetest::Log;

// A running scene holding one plain node.
struct Running {
  explicit Running(HeadlessStage& h) {
    h->runWithScene(scene);
    scene->addChild(node);
  }
  std::shared_ptr<stage::Scene> scene = stage::Scene::create();
  std::shared_ptr<stage::Node> node = stage::Node::create();
};

TEST(StageTime, ATwoSecondDelayFiresOnTheSixtiethFrame) {
  HeadlessStage h;
  Running r(h);
  std::uint64_t firedAt = 0;
  double timeAt = 0;
  stage::after(r.node.get(), 2.0, [&] {
    firedAt = h->frame();
    timeAt = h->time();
  });
  h.stepFrames(59);
  EXPECT_EQ(firedAt, 0u);
  h.stepFrames(1);
  EXPECT_EQ(firedAt, 60u);
  EXPECT_EQ(timeAt, 2.0);
  EXPECT_EQ(h->validate(), "");
}

TEST(StageTime, DelaysCountFromTheFrameTheyStartIn) {
  HeadlessStage h;
  Running r(h);
  h.stepFrames(7);
  std::vector<std::uint64_t> fired;
  for (double d : {0.5, 1.0, 2.0}) {
    stage::after(r.node.get(), d, [&] { fired.push_back(h->frame()); });
  }
  h.stepFrames(70);
  EXPECT_EQ(fired, (std::vector<std::uint64_t>{22, 37, 67}));
}

TEST(StageTime, AStoppedLoopFreezesADelayThatThenResumesWhereItWas) {
  HeadlessStage h;
  Running r(h);
  std::uint64_t firedAt = 0;
  stage::after(r.node.get(), 2.0, [&] { firedAt = h->frame(); });
  h.stepFrames(30);
  h->stopAnimation();
  h.stepFrames(100);
  EXPECT_EQ(firedAt, 0u);
  EXPECT_EQ(h->frame(), 30u);
  EXPECT_DOUBLE_EQ(h->time(), 1.0);
  h->startAnimation();
  h.stepFrames(1);
  EXPECT_DOUBLE_EQ(h->time(), 31.0 / 30) << "one interval, not the time spent stopped";
  h.stepFrames(28);
  EXPECT_EQ(firedAt, 0u);
  h.stepFrames(1);
  EXPECT_EQ(firedAt, 60u);
}

TEST(StageTime, WhileStoppedNothingStepsButTheMainQueueDrains) {
  Log log;  // outlives the stage: destroying it exits the scene
  HeadlessStage h;
  auto scene = stagetest::recording<stagetest::RecordingScene>("scene", log, true);
  h->runWithScene(scene);
  auto counting = std::make_shared<CountingAction>();
  scene->runAction(counting);
  h->stopAnimation();
  int posted = 0;
  h->mainQueue().post([&] { ++posted; });
  log.clear();
  h.stepFrames(3);
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(counting->steps.empty());
  EXPECT_TRUE(log.empty()) << "no updates while stopped";
}

TEST(StageTime, ChangingTheIntervalKeepsTheTimeThatPassed) {
  HeadlessStage h;
  h.stepFrames(30);
  h->setAnimationInterval(1.0 / 60);
  h.stepFrames(60);
  EXPECT_NEAR(h->time(), 2.0, 1e-12);
  EXPECT_EQ(h->frame(), 90u);
}

// Per node, actions step before its update, parent before children; what a frame adds (nodes
// or actions) waits for the next frame, even when it lands later in the same walk.
TEST(StageFrame, ActionsThenUpdatesAndAdditionsWaitForTheNextFrame) {
  struct Adder : stagetest::RecordingNode {
    using Base = stagetest::RecordingNode;
    using Base::Base;
    void update(float dt) override {
      Base::update(dt);
      if (!armed) return;
      armed = false;
      later->runAction(lateAction);
      runAction(ownAction);
      parent()->addChild(newcomer);
    }
    bool armed = false;
    stage::Node* later = nullptr;
    std::shared_ptr<CountingAction> lateAction = std::make_shared<CountingAction>();
    std::shared_ptr<CountingAction> ownAction = std::make_shared<CountingAction>();
    std::shared_ptr<stage::Node> newcomer;
  };
  Log log;  // outlives the stage: destroying it exits the scene
  HeadlessStage h;
  auto scene = stage::Scene::create();
  auto adder = std::make_shared<Adder>("adder", log, true);
  auto later = stagetest::recording("later", log, true);
  adder->later = later.get();
  adder->newcomer = stagetest::recording("newcomer", log, true);
  scene->addChild(adder);
  scene->addChild(later);
  h->runWithScene(scene);
  h.stepFrames(1);
  adder->armed = true;
  log.clear();
  h.stepFrames(1);  // frame 2: the adder adds
  EXPECT_EQ(log, (Log{"adder:update", "newcomer:enter", "newcomer:finish", "later:update"}))
      << "the newcomer is not updated in the frame that added it";
  EXPECT_TRUE(adder->lateAction->steps.empty());
  EXPECT_TRUE(adder->ownAction->steps.empty());
  log.clear();
  h.stepFrames(1);
  EXPECT_EQ(log, (Log{"adder:update", "later:update", "newcomer:update"}));
  ASSERT_EQ(adder->lateAction->steps.size(), 1u);
  EXPECT_EQ(adder->lateAction->steps[0].frame, 3u);
  ASSERT_EQ(adder->ownAction->steps.size(), 1u);
  EXPECT_EQ(h->validate(), "");
}

TEST(StageFrame, ANodeRemovedDuringTheWalkIsNotSteppedAgain) {
  Log log;  // outlives the stage: destroying it exits the scene
  HeadlessStage h;
  auto scene = stage::Scene::create();
  auto first = stagetest::recording("first", log, true);
  auto second = stagetest::recording("second", log, true);
  scene->addChild(first);
  scene->addChild(second);
  h->runWithScene(scene);
  stage::Node* victim = second.get();
  stage::after(first.get(), 0.01, [victim] { victim->removeFromParent(); });
  second.reset();  // the scene held the last reference
  log.clear();
  h.stepFrames(1);
  EXPECT_EQ(log, (Log{"second:exit", "first:update"}));
  EXPECT_EQ(h->validate(), "");
}

TEST(StageScenes, TheFirstSceneIsEnteredAndFinishedAtOnceAndTraced) {
  Log log;  // outlives the stage: destroying it exits the scene
  HeadlessStage h;
  auto scene = stagetest::recording<stagetest::RecordingScene>("", log);
  auto layer = stagetest::recording<stagetest::RecordingLayer>("MainMenu", log);
  scene->addChild(layer);
  h->runWithScene(scene);
  EXPECT_EQ(log, (Log{":enter", "MainMenu:enter", ":finish", "MainMenu:finish"}));
  EXPECT_EQ(h->runningScene(), scene.get());
  EXPECT_FALSE(h->isInTransition());
  ASSERT_EQ(h.trace.count("scene"), 1u);
  EXPECT_TRUE(h.trace.contains("scene", {{"name", "MainMenu"}}));
}

// A node finds its stage through the tree it is in: the scene a stage runs (or is about to run)
// carries it, a child added to a node of that tree takes it, and it stays with a node that is
// taken out again; a tree that no stage has seen has none.
TEST(StageOfANode, ComesFromTheSceneItIsAttachedTo) {
  HeadlessStage h, other;
  auto scene = stage::Scene::create();
  auto layer = stage::Node::create();
  auto leaf = stage::Node::create();
  layer->addChild(leaf);
  scene->addChild(layer);
  EXPECT_EQ(leaf->findStage(), nullptr);

  h->runWithScene(scene);
  EXPECT_EQ(scene->findStage(), &h.stage());
  EXPECT_EQ(leaf->findStage(), &h.stage()) << "added before the scene ran: through its ancestors";
  auto late = stage::Node::create();
  leaf->addChild(late);
  leaf->removeChild(late.get());
  EXPECT_EQ(late->findStage(), &h.stage()) << "taken from the parent it was added to";

  auto next = stage::Scene::create();
  other->replaceScene(next, 1.0);
  EXPECT_EQ(next->findStage(), &other.stage()) << "a pending scene knows its stage already";
  EXPECT_EQ(leaf->findStage(), &h.stage());
}

TEST(StageCapture, ARendererWithoutPixelsReportsFailure) {
  HeadlessStage h;
  h->runWithScene(stage::Scene::create());
  std::vector<std::pair<bool, std::string>> results;
  h->captureScreen("shot.png",
                   [&](bool ok, const std::string& path) { results.emplace_back(ok, path); });
  EXPECT_TRUE(h->needsPixels());
  h.stepFrames(1);  // draws because a capture waits
  EXPECT_FALSE(h->needsPixels());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].first);
  EXPECT_EQ(results[0].second, h->assets().writablePath() + "shot.png");
  EXPECT_TRUE(h.trace.contains("capture", {{"path", "shot.png"}, {"ok", false}}));
}

TEST(StageLifecycle, TerminateTracesQuitCallsTheTerminatorAndEndsTheLoop) {
  HeadlessStage h;
  h->terminate(3);
  EXPECT_TRUE(h->isEnded());
  EXPECT_EQ(h.rec.terminator->statuses, (std::vector<int>{3}));
  EXPECT_TRUE(h.trace.contains("quit", {{"status", 3}}));
}

TEST(StageLifecycle, DestroyingTheStageExitsItsScene) {
  Log log;
  {
    HeadlessStage h;
    auto scene = stagetest::recording<stagetest::RecordingScene>("scene", log);
    scene->addChild(stagetest::recording("child", log));
    h->runWithScene(scene);
    log.clear();
  }
  EXPECT_EQ(log, (Log{"child:exit", "scene:exit"}));
}

TEST(StageView, ExactFitMapsWindowPixelsToDesignPoints) {
  stage::View view("test", {480, 640});
  view.setDesignResolutionSize(960, 640, stage::ResolutionPolicy::exactFit);
  EXPECT_EQ(view.windowToDesign({0, 0}), (stage::Vec2{0, 640}));
  EXPECT_EQ(view.windowToDesign({240, 160}), (stage::Vec2{480, 480}));
  EXPECT_EQ(view.windowToDesign({480, 640}), (stage::Vec2{960, 0}));
}

}  // namespace
