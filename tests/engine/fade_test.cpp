// Replacing the running scene through a fade to black: when the entry and exit hooks run, what
// is drawn, that input is held back, and that a replace asked for meanwhile follows the fade.

#include <gtest/gtest.h>

#include "stage/actions.h"
#include "stage/draw_list.h"
#include "stage/scene.h"
#include "support/headless_stage.h"
#include "support/scene_recorder.h"

namespace {

using stagetest::CountingAction;
using stagetest::Log;
using stagetest::recording;

// Draws one solid quad whose left edge is its id.
class Marker : public stage::Node {
 public:
  explicit Marker(int id) : id_(id) {}
  void draw(stage::DrawList& out, const stage::Affine&, stage::Color4 c) const override {
    out.addSolid({{static_cast<float>(id_), 0}, {1, 1}}, c);
  }

 private:
  int id_;
};

class Fade : public testing::Test {
 protected:
  // Half a second at 1/30 s: the fade that starts at the end of frame 2 ends in frame 17.
  static constexpr double kFade = 0.5;

  std::shared_ptr<stagetest::RecordingScene> makeScene(const std::string& tag, int marker) {
    auto scene = recording<stagetest::RecordingScene>(tag, log);
    scene->addChild(recording<stagetest::RecordingLayer>(tag + "Layer", log));
    scene->addChild(std::make_shared<Marker>(marker));
    return scene;
  }
  void SetUp() override {
    auto old = makeScene("old", 1);
    oldScene = old;
    h->runWithScene(old);
    h.stepFrames(1);
    log.clear();
  }
  void TearDown() override { EXPECT_EQ(h->validate(), ""); }
  // The marker ids drawn and the cover's alpha (-1 without a cover). Hidden quads are kept, so
  // that a clear cover shows too.
  std::pair<std::vector<int>, int> drawn() {
    stage::DrawList list;
    h->setCullingHiddenQuads(false);
    h->collectDrawList(list);
    h->setCullingHiddenQuads(true);
    std::pair<std::vector<int>, int> out{{}, -1};
    for (const auto& q : list.quads()) {
      if (q.color.r == 0 && q.color.g == 0 && q.color.b == 0 && q.corners[2].x == 960) {
        out.second = q.color.a;
      } else {
        out.first.push_back(static_cast<int>(q.corners[0].x));
      }
    }
    return out;
  }

  Log log;  // outlives the stage: destroying it exits the scene

  stagetest::HeadlessStage h;
  std::weak_ptr<stage::Scene> oldScene;
};

TEST_F(Fade, EntryHooksRunAtTheStartAndTheEndOfTheFade) {
  auto next = makeScene("new", 2);
  h->replaceScene(next, kFade);
  EXPECT_TRUE(log.empty()) << "taken at the end of the frame";
  h.stepFrames(1);  // frame 2
  EXPECT_EQ(log, (Log{"new:enter", "newLayer:enter"}));
  EXPECT_TRUE(h->isInTransition());
  EXPECT_EQ(h->runningScene(), next.get());
  const auto scenes = h.trace.named("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1].text("name"), "new");
  EXPECT_EQ(scenes[1].frame, 2u);
  EXPECT_EQ(h->validate(), "");

  h.stepFrames(14);  // frames 3..16
  EXPECT_EQ(log.size(), 2u);
  EXPECT_TRUE(h->isInTransition());
  h.stepFrames(1);  // frame 17: 0.5 s after the start
  EXPECT_EQ(log, (Log{"new:enter", "newLayer:enter", "oldLayer:exit", "old:exit", "new:finish",
                      "newLayer:finish"}));
  EXPECT_FALSE(h->isInTransition());
  EXPECT_TRUE(oldScene.expired()) << "the old scene is released when the fade ends";
}

TEST_F(Fade, ARequestMadeDuringAFrameIsTakenAtItsEnd) {
  auto next = makeScene("new", 2);
  stage::after(h->runningScene(), 0.1, [&] { h->replaceScene(next, kFade); });
  h.stepFrames(2);  // frames 2, 3
  EXPECT_TRUE(log.empty());
  h.stepFrames(1);  // frame 4: the delay fires and the fade begins in the same frame
  EXPECT_EQ(log, (Log{"new:enter", "newLayer:enter"}));
}

TEST_F(Fade, OldFadesOutToBlackThenNewFadesInFromBlack) {
  h->replaceScene(makeScene("new", 2), kFade);
  EXPECT_EQ(drawn(), (std::pair<std::vector<int>, int>{{1}, -1}));
  h.stepFrames(1);  // the fade starts: the old scene under a clear cover
  EXPECT_EQ(drawn(), (std::pair<std::vector<int>, int>{{1}, 0}));
  h.stepFrames(7);  // 7/30 s in: still the old scene, nearly black
  EXPECT_EQ(drawn(), (std::pair<std::vector<int>, int>{{1}, 238}));
  h.stepFrames(1);  // 8/30 s: past the middle, the new scene shows
  EXPECT_EQ(drawn(), (std::pair<std::vector<int>, int>{{2}, 238}));
  h.stepFrames(6);
  EXPECT_EQ(drawn(), (std::pair<std::vector<int>, int>{{2}, 34}));
  h.stepFrames(1);
  EXPECT_EQ(drawn(), (std::pair<std::vector<int>, int>{{2}, -1}));
}

TEST_F(Fade, NoInputReachesAnyListenerWhileTheFadeRuns) {
  std::vector<std::uint64_t> touchFrames, keyFrames;
  auto touches = stage::EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [&](stage::Touch*) {
    touchFrames.push_back(h->frame());
    return false;
  };
  auto keys = stage::EventListenerKeyboard::create();
  keys->onKeyPressed = [&](stage::KeyCode) { keyFrames.push_back(h->frame()); };
  h->dispatcher().addEventListenerWithFixedPriority(touches, 1);
  h->dispatcher().addEventListenerWithFixedPriority(keys, 1);
  h->replaceScene(makeScene("new", 2), kFade);
  for (int i = 0; i < 17; ++i) {
    h->touch(stage::TouchPhase::began, i, {10, 10});
    h->touch(stage::TouchPhase::ended, i, {10, 10});
    h->key(stage::KeyCode::back, true);
    h.stepFrames(1);
  }
  // Input before the fade (frame 1) and after it (frame 17) arrives; none in between.
  EXPECT_EQ(touchFrames, (std::vector<std::uint64_t>{1, 17}));
  EXPECT_EQ(keyFrames, (std::vector<std::uint64_t>{1, 17}));
}

TEST_F(Fade, AReplaceAskedForDuringAFadeFollowsIt) {
  h->replaceScene(makeScene("new", 2), kFade);
  h.stepFrames(3);  // frames 2..4
  h->replaceScene(makeScene("third", 3), kFade);
  log.clear();
  h.stepFrames(13);  // up to frame 17: the first fade ends, the second begins
  EXPECT_EQ(log, (Log{"oldLayer:exit", "old:exit", "new:finish", "newLayer:finish", "third:enter",
                      "thirdLayer:enter"}));
  EXPECT_TRUE(h->isInTransition());
  log.clear();
  h.stepFrames(15);  // frame 32
  EXPECT_EQ(log, (Log{"newLayer:exit", "new:exit", "third:finish", "thirdLayer:finish"}));
  EXPECT_EQ(h.trace.count("scene"), 3u);
}

// Asking for the scene that runs already (before a fade, or for the one a fade brings in)
// changes nothing and withdraws an earlier request: the scene would otherwise fade out of
// itself and end up exited.
TEST_F(Fade, AReplaceWithTheRunningSceneChangesNothing) {
  h->replaceScene(makeScene("withdrawn", 3), kFade);
  h->replaceScene(oldScene.lock(), kFade);
  h.stepFrames(20);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(h->isInTransition());
  auto next = makeScene("new", 2);
  h->replaceScene(next, kFade);
  h.stepFrames(3);
  h->replaceScene(next, kFade);
  h.stepFrames(30);
  EXPECT_EQ(log, (Log{"new:enter", "newLayer:enter", "oldLayer:exit", "old:exit", "new:finish",
                      "newLayer:finish"}));
  EXPECT_EQ(h->runningScene(), next.get());
  EXPECT_TRUE(next->isRunning());
  EXPECT_EQ(h.trace.count("scene"), 2u);
}

TEST_F(Fade, BothScenesRunTheirActionsUntilTheOldIsReleased) {
  auto oldCount = std::make_shared<CountingAction>();
  auto newCount = std::make_shared<CountingAction>();
  h->runningScene()->runAction(oldCount);
  auto next = makeScene("new", 2);
  next->runAction(newCount);
  h->replaceScene(next, kFade);
  h.stepFrames(20);  // frames 2..21
  ASSERT_FALSE(oldCount->steps.empty());
  EXPECT_EQ(oldCount->steps.back().frame, 17u);
  ASSERT_FALSE(newCount->steps.empty());
  EXPECT_EQ(newCount->steps.front().frame, 3u) << "entered at the end of frame 2";
  EXPECT_EQ(newCount->steps.back().frame, 21u);
}

}  // namespace
