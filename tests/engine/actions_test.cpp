// Actions on stage time: completion with the 1 microsecond tolerance, the rest of a frame handed
// on through sequences, repeat counts, easing, the tweens' endpoints, frame animations, clones,
// and callbacks that stop their own node's actions or drop their node's tree.

#include "stage/actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "stage/node.h"
#include "stage/progress_bar.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/headless_stage.h"

namespace {

using stage::Action;
using stage::CallFunc;
using stage::DelayTime;
using stage::Node;
using stage::Sequence;
using stagetest::HeadlessStage;

constexpr double kFrame = 1.0 / 30;

// Steps `a` with `dt` until it is done; the number of steps taken (0: not done in `limit`).
int stepsUntilDone(Action& a, double dt, int limit, double* rest = nullptr) {
  for (int i = 1; i <= limit; ++i) {
    const double r = a.step(dt);
    if (a.isDone()) {
      if (rest) *rest = r;
      return i;
    }
  }
  return 0;
}

TEST(IntervalAction, CompletesOnTheStepThatReachesItsDurationWithinTheTolerance) {
  struct Row {
    double seconds, dt;
    int doneOnStep;
    double rest;
  };
  const Row rows[] = {
      {2.0, kFrame, 60, 0},  // 60 frames of 1/30 s are 2 s, though the sum falls short
      {1.0, kFrame, 30, 0},
      {0.1, 1.0 / 60, 6, 0},
      {0.5, 0.2, 3, 0.1},
      {0.0, kFrame, 1, kFrame},
      {2.0000011, kFrame, 61, kFrame - 0.0000011},  // beyond the tolerance: one more frame
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.seconds << " s in steps of " << r.dt);
    auto delay = DelayTime::create(r.seconds);
    delay->startWithTarget(nullptr);
    double rest = -1;
    EXPECT_EQ(stepsUntilDone(*delay, r.dt, 100, &rest), r.doneOnStep);
    EXPECT_NEAR(rest, r.rest, 1e-9);
  }
}

// A sequence of delays (seconds) and calls (-1) stepped with dt: the step on which each call
// runs. What a part leaves of a step goes to the next part in the same step.
TEST(Sequence, HandsTheRestOfEachStepToTheNextAction) {
  struct Row {
    const char* name;
    std::vector<double> parts;
    double dt;
    std::vector<int> callSteps;
  };
  const Row rows[] = {
      {"delay then call", {2.0, -1}, kFrame, {60}},
      {"rest carried over two delays", {0.5, 0.5, -1}, 0.4, {3}},
      {"calls between delays", {0.25, -1, 0.25, -1}, 0.2, {2, 3}},
      {"a call takes no time", {-1, 2.0, -1}, kFrame, {1, 60}},
      {"three delays in one step", {0.1, 0.1, 0.1, -1}, 0.3, {1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    int step = 0;
    std::vector<int> calls;
    std::vector<std::shared_ptr<Action>> parts;
    for (double p : r.parts) {
      if (p < 0) {
        parts.push_back(CallFunc::create([&] { calls.push_back(step); }));
      } else {
        parts.push_back(DelayTime::create(p));
      }
    }
    auto seq = Sequence::create(parts);
    seq->startWithTarget(nullptr);
    while (!seq->isDone() && step < 200) {
      ++step;
      seq->step(r.dt);
    }
    EXPECT_EQ(calls, r.callSteps);
  }
}

TEST(Sequence, ReturnsWhatItsLastActionLeft) {
  auto seq = Sequence::create(DelayTime::create(0.5), DelayTime::create(0.2));
  seq->startWithTarget(nullptr);
  EXPECT_EQ(seq->step(0.4), 0);
  EXPECT_NEAR(seq->step(0.4), 0.1, 1e-12);
  EXPECT_TRUE(seq->isDone());
}

TEST(Spawn, RunsSideBySideAndEndsWithTheLongest) {
  auto node = Node::create();
  int calls = 0;
  auto spawn = stage::Spawn::create({DelayTime::create(0.5), stage::MoveTo::create(1.0, {100, 0}),
                                     CallFunc::create([&] { ++calls; })});
  node->runAction(spawn);
  EXPECT_EQ(spawn->step(0.4), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(node->position().x, 40);
  EXPECT_EQ(spawn->step(0.4), 0);
  EXPECT_FALSE(spawn->isDone());
  EXPECT_NEAR(spawn->step(0.4), 0.2, 1e-9);
  EXPECT_TRUE(spawn->isDone());
  EXPECT_EQ(node->position().x, 100);
  EXPECT_EQ(calls, 1);
}

// Rounds of 0.1 s stepped for 100 s of 1/30 s frames.
TEST(Repeat, RunsItsCountOfRounds) {
  struct Row {
    unsigned times;
    int rounds;
    bool done;
  };
  const Row rows[] = {{0, 0, true}, {1, 1, true}, {3, 3, true}, {4294967295u, 1000, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.times);
    int rounds = 0;
    auto repeat = stage::Repeat::create(
        Sequence::create(DelayTime::create(0.1), CallFunc::create([&] { ++rounds; })), r.times);
    repeat->startWithTarget(nullptr);
    for (int i = 0; i < 3000; ++i) repeat->step(kFrame);
    EXPECT_EQ(rounds, r.rounds);
    EXPECT_EQ(repeat->isDone(), r.done);
  }
  int forever = 0;
  auto loop = stage::RepeatForever::create(
      Sequence::create(DelayTime::create(0.1), CallFunc::create([&] { ++forever; })));
  loop->startWithTarget(nullptr);
  for (int i = 0; i < 3000; ++i) loop->step(kFrame);
  EXPECT_EQ(forever, 1000);
  EXPECT_FALSE(loop->isDone());
}

TEST(Repeat, RoundsThatTakeNoTimeRunOneAStep) {
  int calls = 0;
  auto repeat = stage::Repeat::create(CallFunc::create([&] { ++calls; }), 3);
  repeat->startWithTarget(nullptr);
  repeat->step(kFrame);
  repeat->step(kFrame);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(repeat->isDone());
  repeat->step(kFrame);
  repeat->step(kFrame);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(repeat->isDone());
  auto forever = stage::RepeatForever::create(CallFunc::create([&] { ++calls; }));
  forever->startWithTarget(nullptr);
  forever->step(kFrame);  // returns instead of looping for ever
  EXPECT_EQ(calls, 4);
}

TEST(Ease, CubicInOutCurve) {
  const std::pair<double, double> points[] = {
      {0, 0}, {0.1, 0.004}, {0.25, 0.0625}, {0.5, 0.5}, {0.75, 0.9375}, {0.9, 0.996}, {1, 1}};
  for (auto [t, v] : points) EXPECT_NEAR(stage::cubicInOut(t), v, 1e-12) << t;

  auto node = Node::create();
  auto eased = stage::EaseCubicInOut::create(stage::MoveTo::create(1.0, {100, 0}));
  node->runAction(eased);
  eased->step(0.25);
  EXPECT_NEAR(node->position().x, 6.25, 1e-4);
  eased->step(0.5);
  EXPECT_NEAR(node->position().x, 93.75, 1e-4);
  eased->step(0.25);
  EXPECT_EQ(node->position().x, 100);
  EXPECT_TRUE(eased->isDone());
}

std::string show(stage::Vec2 v) {
  std::ostringstream s;
  s << v.x << "," << v.y;
  return s.str();
}

// Each tween from where its target is at the start to its end value, read half way through
// (15 frames) and at the end (30 frames, done).
TEST(Tweens, GoFromTheTargetsValueToTheirEndValue) {
  struct Row {
    const char* name;
    std::function<std::shared_ptr<Action>()> make;
    std::function<void(Node&)> setUp;
    std::function<std::string(Node&)> read;
    std::string mid, end;
  };
  const auto rgb = [](Node& n) {
    return std::to_string(n.color().r) + "," + std::to_string(n.color().g) + "," +
           std::to_string(n.color().b);
  };
  const auto opacity = [](Node& n) { return std::to_string(n.opacity()); };
  const Row rows[] = {
      {"move",
       [] {
         return stage::MoveTo::create(1, {110, 220});
       },
       [](Node& n) { n.setPosition(10, 20); }, [](Node& n) { return show(n.position()); }, "60,120",
       "110,220"},
      {"scale", [] { return stage::ScaleTo::create(1, 3, 0); }, [](Node&) {},
       [](Node& n) {
         return show({n.scaleX(), n.scaleY()});
       },
       "2,0.5", "3,0"},
      {"uniform scale", [] { return stage::ScaleTo::create(1, 0.5f); },
       [](Node& n) { n.setScale(1.5f, 2.5f); },
       [](Node& n) {
         return show({n.scaleX(), n.scaleY()});
       },
       "1,1.5", "0.5,0.5"},
      {"tint",
       [] {
         return stage::TintTo::create(1, {55, 155, 255});
       },
       [](Node& n) {
         n.setColor({255, 255, 0});
       },
       rgb, "155,205,128", "55,155,255"},
      {"fade in from 0", [] { return stage::FadeIn::create(1); }, [](Node& n) { n.setOpacity(0); },
       opacity, "128", "255"},
      {"fade in from 200", [] { return stage::FadeIn::create(1); },
       [](Node& n) { n.setOpacity(200); }, opacity, "228", "255"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto node = Node::create();
    r.setUp(*node);
    std::shared_ptr<Action> a = r.make();
    node->runAction(a);
    for (int i = 0; i < 15; ++i) a->step(kFrame);
    EXPECT_EQ(r.read(*node), r.mid);
    EXPECT_FALSE(a->isDone());
    for (int i = 0; i < 15; ++i) a->step(kFrame);
    EXPECT_EQ(r.read(*node), r.end);
    EXPECT_TRUE(a->isDone());
  }
}

TEST(Tweens, ProgressToMovesAProgressBarsPercentage) {
  auto bar = stage::ProgressBar::create(stage::Sprite::create());
  bar->setPercentage(20);
  auto fill = stage::ProgressTo::create(1, 100);
  bar->runAction(fill);
  for (int i = 0; i < 15; ++i) fill->step(kFrame);
  EXPECT_FLOAT_EQ(bar->percentage(), 60);
  for (int i = 0; i < 15; ++i) fill->step(kFrame);
  EXPECT_FLOAT_EQ(bar->percentage(), 100);
  // Other nodes are left alone.
  auto node = Node::create();
  auto other = stage::ProgressTo::create(0.1, 50);
  node->runAction(other);
  EXPECT_EQ(stepsUntilDone(*other, kFrame, 10), 3);
}

// Three pictures of 0.1 s, played twice: a picture per three frames of 1/30 s; repeated for
// ever it starts over.
TEST(Animate, ShowsOnePicturePerDelayAndLoops) {
  HeadlessStage h;
  auto animation = stage::Animation::create(h.stage());
  for (const char* p : {"pictures/size-37x23.png", "pictures/absent.png", "pictures/size-640x2.png",
                        "pictures/size-41x17-baseline.jpg"}) {
    animation->addSpriteFrameWithFile(p);
  }
  EXPECT_EQ(h->missing().entries(),
            (std::vector<std::pair<std::string, std::string>>{{"picture", "pictures/absent.png"}}));
  ASSERT_EQ(animation->frames().size(), 3u);
  animation->setDelayPerUnit(0.1f);
  animation->setLoops(2);
  EXPECT_NEAR(animation->duration(), 0.6, 1e-6);

  auto scene = stage::Scene::create();
  auto sprite = stage::Sprite::create();
  scene->addChild(sprite);
  h->runWithScene(scene);
  sprite->runAction(stage::RepeatForever::create(stage::Animate::create(animation)));
  std::string shown;
  for (int i = 0; i < 21; ++i) {
    h.stepFrames(1);
    shown += sprite->texture() ? sprite->texture()->name().substr(14, 1) : "-";
  }
  // Pictures by the first letter after "pictures/size-": 3(7x23), 6(40x2), 4(1x17). A round
  // ends on frame 18 and the next one's first picture shows from that moment.
  EXPECT_EQ(shown, "336664443336664443336");
  EXPECT_EQ(sprite->contentSize(), (stage::Size{640, 2}));

  // A node that is no sprite is left alone.
  auto plain = Node::create();
  auto animate = stage::Animate::create(animation);
  plain->runAction(animate);
  EXPECT_EQ(stepsUntilDone(*animate, kFrame, 30), 18);
}

TEST(Clone, IsAFreshCopyThatStartsFromItsOwnTarget) {
  int calls = 0;
  auto a = Node::create();
  auto b = Node::create();
  b->setPosition(50, 0);
  auto seq =
      Sequence::create(stage::MoveTo::create(1, {100, 0}), CallFunc::create([&] { ++calls; }));
  a->runAction(seq);
  for (int i = 0; i < 15; ++i) seq->step(kFrame);
  std::shared_ptr<Action> copy = stage::Repeat::create(seq, 2)->clone();
  b->runAction(copy);
  copy->step(0.5);
  EXPECT_FLOAT_EQ(b->position().x, 75);
  EXPECT_FLOAT_EQ(a->position().x, 50);
  EXPECT_EQ(stepsUntilDone(*copy, 0.5, 10), 3);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(seq->isDone());
}

// A call that stops every action of its node ends the composite it is in at once: nothing
// after it runs, in this frame or later.
TEST(Callbacks, StoppingTheirNodesActionsEndsTheirComposite) {
  struct Row {
    const char* name;
    std::function<std::shared_ptr<Action>(std::shared_ptr<Action> stopper,
                                          std::shared_ptr<Action> marker)>
        make;
  };
  const Row rows[] = {
      {"sequence", [](auto s, auto m) { return Sequence::create(s, m); }},
      {"sequence in a sequence",
       [](auto s, auto m) {
         return Sequence::create(Sequence::create(DelayTime::create(0.1), s), m);
       }},
      {"spawn",
       [](auto s, auto m) {
         return stage::Spawn::create({s, Sequence::create(DelayTime::create(0.5), m)});
       }},
      {"repeat", [](auto s, auto m) { return stage::Repeat::create(Sequence::create(s, m), 5); }},
      {"repeat forever",
       [](auto s, auto m) {
         return stage::RepeatForever::create(Sequence::create(DelayTime::create(0.1), s, m));
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HeadlessStage h;
    auto scene = stage::Scene::create();
    auto node = Node::create();
    scene->addChild(node);
    h->runWithScene(scene);
    int stops = 0, marks = 0;
    auto stopper = CallFunc::create([&] {
      ++stops;
      node->stopAllActions();
    });
    node->runAction(r.make(stopper, CallFunc::create([&] { ++marks; })));
    h.stepFrames(30);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
  }
}

// The call drops the last owner of its node's tree; the stage keeps the node alive through its
// step, and the action after the call still finds its target.
TEST(Callbacks, DroppingTheirNodesTreeIsSafe) {
  HeadlessStage h;
  auto scene = stage::Scene::create();
  h->runWithScene(scene);
  auto tree = Node::create();
  auto node = Node::create();
  tree->addChild(node);
  scene->addChild(tree);
  std::weak_ptr<Node> watch = node;
  Node* raw = node.get();
  tree.reset();
  node.reset();
  raw->runAction(Sequence::create(DelayTime::create(0.1),
                                  CallFunc::create([&] { raw->parent()->removeFromParent(); }),
                                  stage::MoveTo::create(0.5, {1, 1})));
  h.stepFrames(3);
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(scene->children().empty());
  h.stepFrames(3);
  EXPECT_EQ(h->validate(), "");
}

TEST(After, RunsItsFunctionOnceAfterTheDelayOnItsNode) {
  HeadlessStage h;
  auto scene = stage::Scene::create();
  h->runWithScene(scene);
  auto node = Node::create();
  scene->addChild(node);
  std::vector<std::uint64_t> fired;
  EXPECT_EQ(stage::after(nullptr, 1, [] {}), nullptr);
  Action* a = stage::after(node.get(), 0.5, [&] { fired.push_back(h->frame()); });
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  h.stepFrames(40);
  EXPECT_EQ(fired, (std::vector<std::uint64_t>{15}));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
