// Timelines of a scene file on virtual time: playing once and looped, pausing at a frame, two
// timelines of one file on one node, the tween kinds, and misses that never crash.

#include "stage/timeline.h"

#include <gtest/gtest.h>

#include "stage/node.h"
#include "stage/scene.h"
#include "stage/scene_files.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/headless_stage.h"

namespace {

using stagetest::HeadlessStage;

constexpr const char* kPanel = "tl_panel.csb";
using Misses = std::vector<std::pair<std::string, std::string>>;

// tl_panel.csb on a running scene; btn0 pulses (frames 0..30), row/btn1 slides (40..80), the
// badge changes picture (90..110), and a track aims at an absent node "ghost".
struct Panel {
  explicit Panel(HeadlessStage& h, bool onStage = true)
      : stage(h.stage()), tree(stage::loadSceneNode(stage, kPanel)) {
    h->runWithScene(scene);
    if (onStage) scene->addChild(tree);
  }
  std::shared_ptr<stage::Timeline> timeline() {
    std::shared_ptr<stage::Timeline> t = stage::loadTimeline(stage, kPanel);
    tree->runAction(t);
    return t;
  }
  stage::Node* btn0() const { return tree->findByPath("btn0"); }
  stage::Node* btn1() const { return tree->findByPath("row/btn1"); }
  stage::Sprite* badge() const { return dynamic_cast<stage::Sprite*>(tree->findByPath("badge")); }

  stage::Stage& stage;
  std::shared_ptr<stage::Scene> scene = stage::Scene::create();
  std::shared_ptr<stage::Node> tree;
};

TEST(Timeline, PlaysOnceLoopsAnotherAndPausesWithTwoTimelinesOfOneFileOnOneNode) {
  HeadlessStage h;
  Panel p(h);
  ASSERT_NE(p.tree, nullptr);
  std::shared_ptr<stage::Timeline> pulse = p.timeline();
  std::shared_ptr<stage::Timeline> slide = p.timeline();
  ASSERT_NE(pulse, slide);
  std::vector<std::pair<std::string, std::uint64_t>> ended;
  slide->setAnimationEndCallback(
      [&](const std::string& name) { ended.emplace_back(name, h->frame()); });

  pulse->play("pulse", true);
  slide->play("slide", false);
  // The first frame of each is applied at once.
  EXPECT_EQ(p.btn0()->scaleX(), 1.0f);
  EXPECT_EQ(p.btn1()->position(), (stage::Vec2{100, 100}));

  // 15 stage frames are 30 timeline frames: "pulse" is on its last frame, "slide" at 70.
  h.stepFrames(15);
  EXPECT_EQ(pulse->currentFrame(), 30);
  EXPECT_EQ(slide->currentFrame(), 70);
  EXPECT_EQ(p.btn0()->scaleX(), 1.0f);
  EXPECT_EQ(p.btn1()->position(), (stage::Vec2{160, 100}));
  EXPECT_TRUE(ended.empty());

  // Frame 80 ends "slide" (once, on stage frame 20); "pulse" wraps to frame 10, and the other
  // timeline, which ends after it in the frame, does not put btn0 back to its last key.
  h.stepFrames(5);
  EXPECT_EQ(ended, (std::vector<std::pair<std::string, std::uint64_t>>{{"slide", 20}}));
  EXPECT_FALSE(slide->isPlaying());
  EXPECT_EQ(slide->currentFrame(), 80);
  EXPECT_EQ(p.btn1()->position(), (stage::Vec2{200, 100}));
  EXPECT_TRUE(pulse->isPlaying());
  EXPECT_EQ(pulse->currentFrame(), 10);
  EXPECT_NEAR(p.btn0()->scaleX(), 1.17037, 1e-4);
  EXPECT_NEAR(p.btn0()->scaleY(), 1.34074, 1e-4);

  // Paused at frame 50, "slide"'s tracks hold while "pulse" goes on looping.
  slide->gotoFrameAndPause(50);
  EXPECT_EQ(p.btn1()->position(), (stage::Vec2{120, 100}));
  EXPECT_TRUE(p.btn1()->isVisible());
  h.stepFrames(3);
  EXPECT_EQ(slide->currentFrame(), 50);
  EXPECT_EQ(p.btn1()->position(), (stage::Vec2{120, 100}));
  EXPECT_EQ(pulse->currentFrame(), 16);
  EXPECT_NEAR(p.btn0()->scaleX(), 1.19976, 1e-4);
  EXPECT_EQ(ended.size(), 1u);

  // Each timeline recorded its absent track node when it started, and nothing else.
  EXPECT_EQ(h->missing().entries(), (Misses{{"node", "ghost"}, {"node", "ghost"}}));
  EXPECT_EQ(h->validate(), "");
}

// Values at frames of row/btn1's tracks: linear position with a held segment (70..80),
// visible holding until its next key, colour and opacity rounded per channel, and btn0's
// eased scale.
TEST(Timeline, KeyframeTweensAtPausedFrames) {
  struct Row {
    int frame;
    float x;
    bool visible;
    std::uint8_t red, opacity;
    float rotation;
  };
  const Row rows[] = {
      {40, 100, true, 0, 0, -90},        {55, 130, true, 75, 96, -22.5f},
      {60, 140, false, 100, 128, 0},     {70, 160, false, 150, 191, 45},
      {75, 160, false, 175, 223, 67.5f}, {79, 160, false, 195, 249, 85.5f},
      {80, 200, false, 200, 255, 90},    {85, 200, false, 200, 255, 90},
  };
  HeadlessStage h;
  Panel p(h);
  std::shared_ptr<stage::Timeline> t = p.timeline();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    t->gotoFrameAndPause(r.frame);
    const stage::Node* b = p.btn1();
    EXPECT_FLOAT_EQ(b->position().x, r.x);
    EXPECT_EQ(b->isVisible(), r.visible);
    EXPECT_EQ(b->color().r, r.red);
    EXPECT_EQ(b->color().g, 100);
    EXPECT_EQ(b->color().b, 200 - r.red);
    EXPECT_EQ(b->opacity(), r.opacity);
    EXPECT_FLOAT_EQ(b->rotation(), r.rotation);
  }

  t->gotoFrameAndPause(5);  // eased: 1 + 0.2 * 4 (1/3)^3 and 1 + 0.4 * 4 (1/3)^3
  EXPECT_NEAR(p.btn0()->scaleX(), 1.02963, 1e-4);
  EXPECT_NEAR(p.btn0()->scaleY(), 1.05926, 1e-4);
  EXPECT_FALSE(t->isPlaying());
}

TEST(Timeline, PicturesHoldUntilTheNextKeyAndTracksOutsideTheFrameAreLeftAlone) {
  HeadlessStage h;
  Panel p(h);
  std::shared_ptr<stage::Timeline> t = p.timeline();
  const auto picture = [&] { return p.badge()->texture()->name(); };
  p.btn1()->setPosition(-1, -1);

  t->gotoFrameAndPause(0);  // the picture track starts at 90: the badge keeps its own picture
  EXPECT_EQ(picture(), "pictures/size-41x17-baseline.jpg");
  t->gotoFrameAndPause(95);
  EXPECT_EQ(picture(), "pictures/size-37x23.png");
  EXPECT_EQ(p.badge()->contentSize(), (stage::Size{37, 23}));
  t->play("badge", false);
  h.stepFrames(5);  // frame 100
  EXPECT_EQ(picture(), "pictures/size-640x2.png");
  h.stepFrames(10);  // past the end: the last key holds
  EXPECT_EQ(t->currentFrame(), 110);
  EXPECT_EQ(picture(), "pictures/size-640x2.png");
  // btn1's tracks (40..80) are untouched by frame 0, 95 and the "badge" animation.
  EXPECT_EQ(p.btn1()->position(), (stage::Vec2{-1, -1}));
}

TEST(Timeline, AnUnknownAnimationIsRecordedAndChangesNothing) {
  HeadlessStage h;
  Panel p(h);
  std::shared_ptr<stage::Timeline> t = p.timeline();
  t->play("pulse", true);
  h.stepFrames(4);
  const int frame = t->currentFrame();
  h->missing().clear();

  t->play("pulse2", false);
  EXPECT_EQ(h->missing().entries(), (Misses{{"animation", "pulse2"}}));
  EXPECT_TRUE(t->isPlaying());
  EXPECT_EQ(t->currentFrame(), frame);
  EXPECT_EQ(t->animation(), "pulse");
  EXPECT_FALSE(t->hasAnimation("pulse2"));

  // The timeline of a file that is not there is empty: playing on it only records the miss.
  std::shared_ptr<stage::Timeline> none = stage::loadTimeline(h.stage(), "tl_absent.csb");
  ASSERT_NE(none, nullptr);
  p.tree->runAction(none);
  none->play("pulse", true);
  h.stepFrames(2);
  EXPECT_FALSE(none->isPlaying());
  EXPECT_EQ(h->missing().entries(),
            (Misses{{"animation", "pulse2"}, {"file", "tl_absent.csb"}, {"animation", "pulse"}}));
}

TEST(Timeline, PlayBeforeTheNodeIsOnStageAppliesAtOnceAndAdvancesFromEntry) {
  HeadlessStage h;
  Panel p(h, /*onStage=*/false);
  std::shared_ptr<stage::Timeline> t = p.timeline();
  t->play("slide", false);
  EXPECT_EQ(p.btn1()->position(), (stage::Vec2{100, 100}));
  h.stepFrames(10);
  EXPECT_EQ(t->currentFrame(), 40);
  p.scene->addChild(p.tree);
  h.stepFrames(15);
  EXPECT_EQ(t->currentFrame(), 70);
  EXPECT_EQ(p.btn1()->position(), (stage::Vec2{160, 100}));
}

// An end callback may start the next animation; pause holds, resume goes on, a once-played
// animation that ended does not resume, and gotoFrameAndPlay loops from its frame.
TEST(Timeline, PauseResumeChainsAndGotoFrameAndPlay) {
  HeadlessStage h;
  Panel p(h);
  std::shared_ptr<stage::Timeline> t = p.timeline();
  std::vector<std::string> ended;
  t->setAnimationEndCallback([&](const std::string& name) {
    ended.push_back(name);
    if (name == "pulse") t->play("slide", false);
  });
  t->play("pulse", false);
  h.stepFrames(5);
  t->pause();
  h.stepFrames(5);
  EXPECT_EQ(t->currentFrame(), 10);
  t->resume();
  h.stepFrames(10);  // frame 30: "pulse" ends and "slide" starts at 40 in the same frame
  EXPECT_EQ(ended, (std::vector<std::string>{"pulse"}));
  EXPECT_EQ(t->animation(), "slide");
  EXPECT_EQ(t->currentFrame(), 40);
  h.stepFrames(20);
  EXPECT_EQ(ended, (std::vector<std::string>{"pulse", "slide"}));
  t->resume();
  EXPECT_FALSE(t->isPlaying());

  t->gotoFrameAndPlay(100, true);  // 100..110, wrapping to 100
  h.stepFrames(6);
  EXPECT_EQ(t->currentFrame(), 102);
  t->stopPlaying();
  h.stepFrames(3);
  EXPECT_EQ(t->currentFrame(), 102);
  EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
