// The frame's shared mechanics of held objects (the drag rule, the way home and its return
// step, the rub rule and the target test) on the smallest fixture: one object and one target
// on a bare frame layer, with a row for each kind of object the scenes give.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/activity_frame_values.h"
#include "activities/activity_scene.h"
#include "stage/scene.h"
#include "support/activity_play.h"

namespace {

using stablestyle::ActivityFrameValues;
using stablestyle::HeldObject;

// The frame without its scene files: the mechanics called directly.
class TwoNodes : public stablestyle::ActivityScene {
 public:
  TwoNodes(stage::Stage& stage, const ActivityFrameValues& values) : ActivityScene(stage, values) {}
  void onEnter() override { stage::Layer::onEnter(); }
  using ActivityScene::liftHeldObjects;
  using ActivityScene::moveHeldObjects;
  using ActivityScene::pickHeldObject;

 protected:
  void initActivity() override {}
  void startPlay() override {}
  bool touchDownPlay(stage::Vec2, stage::Vec2) override { return false; }
  void touchMovePlay(stage::Vec2) override {}
  void touchUpPlay(stage::Vec2) override {}
};

// A scene's values for one kind of held object, as the scenes give them.
struct Row {
  const char* name;
  const ActivityFrameValues* frame;
  bool fliesHome;
  double returnDelay;
  int rubStep;  // 0: no rub, touching the target is the success
  int gaugeStart;
  int doneAt;
  const char* sound;
  int soundEvery;
  bool quietOffTarget;
  int reachedOnMove;  // the move event over the target that reaches it
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

const Row kRows[] = {
    {"cleaning_item", &stablestyle::kCleaningFrame, true, 0.5, 0, 0, 0, nullptr, 0, true, 1},
    {"cleaning_brush", &stablestyle::kCleaningFrame, true, 0.3, +1, 0, 240, "sounds/creamrub.mp3",
     40, true, 241},
    {"cleaning_wiper", &stablestyle::kCleaningFrame, true, 0.5, -1, 255, 21, "sounds/creamrub.mp3",
     40, true, 236},
    {"spa_shower", &stablestyle::kSpaFrame, true, 0.3, -1, 255, 21, "sounds/shower.mp3", 0, true,
     236},
    {"make_up_tool", &stablestyle::kMakeUpFrame, false, 0, +1, 0, 240, "sounds/rubbing-sound.mp3",
     40, false, 241},
    {"dress_up_carrier", &stablestyle::kDressUpFrame, false, 0, 0, 0, 0, nullptr, 0, true, 1},
};

class HeldObjectRules : public stagetest::ActivityPlay, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    const Row& row = GetParam();
    auto scene = stage::Scene::create();
    auto made = std::make_shared<TwoNodes>(h.stage(), *row.frame);
    ASSERT_TRUE(made->init());
    frame = made.get();
    scene->addChild(made, 0);
    object = addNode({100, 100}, {20, 20});
    target = addNode({480, 320}, {100, 100});
    gauge = addNode({800, 600}, {1, 1});
    gauge->setOpacity(static_cast<std::uint8_t>(row.gaugeStart));
    held.node = object;
    held.home = {100, 100};
    held.target = target;
    held.enabled = true;
    held.fliesHome = row.fliesHome;
    held.returnDelay = row.returnDelay;
    if (row.rubStep != 0) {
      held.rub = {.layers = {{gauge, row.rubStep}},
                  .doneAt = row.doneAt,
                  .sound = row.sound,
                  .soundEvery = row.soundEvery,
                  .shown = nullptr,
                  .quietOffTarget = row.quietOffTarget};
    }
    held.onLetGo = [this] { ++letGo; };
    held.onReturned = [this] { ++returned; };
    held.onReached = [this] {
      ++reached;
      held.held = false;
    };
    h->runWithScene(scene);
    h.stepFrames(1);
  }

  stage::Node* addNode(stage::Vec2 at, stage::Size size) {
    auto n = stage::Node::create();
    n->setContentSize(size);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(at);
    frame->addChild(n, 1);
    return n.get();
  }
  void pick() {
    HeldObject* const objects[] = {&held};
    ASSERT_TRUE(frame->pickHeldObject(objects, {100, 100}));
  }
  void moveTo(stage::Vec2 p) {
    HeldObject* const objects[] = {&held};
    frame->moveHeldObjects(objects, p);
  }
  void lift() {
    HeldObject* const objects[] = {&held};
    frame->liftHeldObjects(objects);
  }
  std::size_t effects(const char* path) const { return path ? effectCount(path) : 0; }

  TwoNodes* frame = nullptr;
  stage::Node* object = nullptr;
  stage::Node* target = nullptr;
  stage::Node* gauge = nullptr;
  HeldObject held;
  int letGo = 0, returned = 0, reached = 0;
};

// Below the band at y 544 the object follows the finger; from 544 on the next move lets it go.
TEST_P(HeldObjectRules, TheTopBandAt544LetsGo) {
  pick();
  EXPECT_TRUE(held.held);
  object->setPosition(200, 543.9f);
  moveTo({210, 600});
  EXPECT_TRUE(held.held) << "below the band it follows";
  EXPECT_EQ(object->position(), (stage::Vec2{210, 600}));
  object->setPosition(200, 544);
  moveTo({220, 600});
  EXPECT_FALSE(held.held) << "at the band it is let go";
  EXPECT_EQ(letGo, 1);
  EXPECT_EQ(object->position(), (stage::Vec2{200, 544})) << "it does not follow that move";
}

// Letting go: an object that flies home is back after 0.3 s and its return step comes at its
// delay, not a frame before; one that does not stays where it was, and the frame is not busy.
TEST_P(HeldObjectRules, LettingGoSendsHomeAndReturnsAtTheDelay) {
  const Row& row = GetParam();
  pick();
  moveTo({300, 200});
  const double at = h->time();
  lift();
  EXPECT_EQ(letGo, 1);
  if (!row.fliesHome) {
    EXPECT_FALSE(frame->isBusy());
    h.stepSeconds(1);
    EXPECT_EQ(object->position(), (stage::Vec2{300, 200}));
    EXPECT_EQ(returned, 0);
    return;
  }
  EXPECT_TRUE(frame->isBusy());
  waitUntil(at + row.returnDelay - kFrame);
  EXPECT_EQ(returned, 0) << "one frame before its delay";
  h.stepFrames(1);
  EXPECT_EQ(returned, 1) << "at its delay";
  waitUntil(at + 0.3);
  EXPECT_TRUE(near(object->position(), {100, 100})) << "home after the 0.3 s flight";
}

// Over the target: a rub changes its gauge by one unit a move and reaches the target on the
// row's move (not one before); the counted sound comes on every 40th move; a looped one once.
// Without a rub the first move over the target reaches it.
TEST_P(HeldObjectRules, TheTargetIsReachedOnTheRowsMove) {
  const Row& row = GetParam();
  pick();
  for (int i = 1; i < row.reachedOnMove; ++i) {
    moveTo(i % 2 ? stage::Vec2{478, 320} : stage::Vec2{482, 320});
    if (i == 39 && row.soundEvery == 40) {
      EXPECT_EQ(effects(row.sound), 0u) << "39 moves";
    }
    if (i == 40 && row.soundEvery == 40) {
      EXPECT_EQ(effects(row.sound), 1u) << "40 moves";
    }
  }
  EXPECT_EQ(reached, 0) << "one move before";
  if (row.rubStep != 0) {
    EXPECT_EQ(gauge->opacity(), row.gaugeStart + row.rubStep * (row.reachedOnMove - 1));
  }
  if (row.sound != nullptr && row.soundEvery == 0) {
    EXPECT_EQ(effects(row.sound), 1u) << "a looped sound starts once a stay";
  }
  moveTo({480, 320});
  EXPECT_EQ(reached, 1);
}

// Off the target a rub's run of moves starts again; all effects stop unless the rub plays on.
TEST_P(HeldObjectRules, LeavingTheTargetStartsTheRunAgain) {
  const Row& row = GetParam();
  if (row.rubStep == 0) GTEST_SKIP() << "no rub";
  pick();
  for (int i = 0; i < 39; ++i) moveTo({480, 320});
  h.trace.clear();
  moveTo({300, 200});
  EXPECT_EQ(h.trace.count("effects-stopped"), row.quietOffTarget ? 1u : 0u);
  for (int i = 0; i < 39; ++i) moveTo({480, 320});
  if (row.soundEvery == 40) {
    EXPECT_EQ(effects(row.sound), 0u) << "39 and 39 moves, not 78";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, HeldObjectRules, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
