// Held objects of the cleaning activity: the drag rule with its top band at y 544, the target
// test made in the same move event, and the way home of each kind of object when the finger
// lifts.

#include <gtest/gtest.h>

#include <functional>

#include "support/cleaning_play.h"

namespace {

using stagetest::CleaningPlay;
using stagetest::CleaningStep;

class CleaningDrag : public CleaningPlay {
 protected:
  static constexpr stage::Vec2 kPotHome{250, 80};
  // Far from every target of the activity, below the band.
  static constexpr stage::Vec2 kAway{760, 420};
};

// The band is tested on the object's y before the move: the move that carries it across still
// moves it, the next one sends it home.
TEST_F(CleaningDrag, AMoveFromTheTopBandSendsTheObjectHome) {
  startPlaying();
  down(kPotHome);
  move({600, 543.5f});
  EXPECT_EQ(positionOf("item0"), (stage::Vec2{600, 543.5f}));
  move({620, 600});
  EXPECT_EQ(positionOf("item0"), (stage::Vec2{620, 600}));
  EXPECT_TRUE(node("shadow0")->isVisible());

  move({640, 300});
  EXPECT_EQ(positionOf("item0"), (stage::Vec2{620, 600})) << "no longer follows";
  EXPECT_FALSE(node("shadow0")->isVisible());
  EXPECT_TRUE(layer->isBusy());
  move({660, 320});
  wait(0.3);
  EXPECT_EQ(positionOf("item0"), kPotHome);
  up();

  wait(0.2 - kFrame);
  EXPECT_TRUE(layer->isBusy());
  const float restingScale = node("item0")->scale();
  wait(kFrame);
  EXPECT_FALSE(layer->isBusy());
  wait(0.3);
  EXPECT_NE(node("item0")->scale(), restingScale) << "the pot pulses again";
}

TEST_F(CleaningDrag, TheBandBeginsAtY544) {
  struct Case {
    float y;
    bool followsNext;
  };
  for (const Case c : {Case{543.9f, true}, Case{544.0f, false}}) {
    SCOPED_TRACE(c.y);
    startPlaying();
    down(kPotHome);
    move({600, c.y});
    move({640, 300});
    EXPECT_EQ(positionOf("item0") == (stage::Vec2{640, 300}), c.followsNext);
    up();
    wait(1.0);
  }
}

// The target test of a move event is made after the drag rule, also for an object that the
// band sends home in that event: here the target is slid under the object waiting in the band,
// and the move that sends the object home still finds it there.
TEST_F(CleaningDrag, TheEventThatSendsAnObjectHomeStillMakesItsTargetTest) {
  {
    SCOPED_TRACE("the pot carried into the band, its place slid under it");
    startPlaying();
    down(kPotHome);
    move({600, 600});
    EXPECT_EQ(effectCount("sounds/put-things.mp3"), 0u);
    node("shadow0")->setPosition(600, 600);
    move({620, 300});
    EXPECT_EQ(effectCount("sounds/put-things.mp3"), 1u) << "placed in the same event";
    up();
    wait(1.0);
    EXPECT_EQ(effectCount("sounds/completion-sound-1.mp3"), 1u);
  }
  {
    SCOPED_TRACE("the duster rubbing dust that lies in the band");
    h.trace.clear();
    startPlaying();
    playUpTo(CleaningStep::dust);
    const stage::Vec2 home = positionOf("btn4");
    node("dust")->setPosition(600, 600);
    down(centreOf("btn4"));
    move({600, 600});
    EXPECT_EQ(opacityOf("dust"), 254);
    move({620, 300});
    EXPECT_EQ(opacityOf("dust"), 253) << "the event that sends it home rubs too";
    EXPECT_TRUE(layer->isBusy());
    up();
    wait(0.3);
    EXPECT_TRUE(near(positionOf("btn4"), home));
  }
}

// Each kind of held object flies home in 0.3 s when the finger lifts, and the scene stays busy
// for the delay of its kind; the brush and the duster take back their resting sizes then.
TEST_F(CleaningDrag, LiftingSendsEachKindOfObjectHomeWithItsDelay) {
  struct Case {
    const char* object;
    CleaningStep step;
    std::function<void(CleaningDrag&)> arm;  // after the steps before `step`
    stage::Vec2 home;
    double delay;
    float heldScale, restScale;  // 0: the scale does not change
  };
  const Case cases[] = {
      {"item0", CleaningStep::pot, [](CleaningDrag&) {}, kPotHome, 0.5, 0, 0},
      {"btn0", CleaningStep::firstNail, [](CleaningDrag&) {}, {240, 92}, 0.5, 0, 0},
      {"btn0", CleaningStep::secondNail, [](CleaningDrag&) {}, {240, 92}, 0.3, 0, 0},
      {"btn2",
       CleaningStep::paint,
       [](CleaningDrag& t) {
         t.openColourChooser();
         t.tapNode("Colourgrid/brush0");
         t.wait(2.0);
       },
       {452, 92},
       0.3,
       1.0f,
       0.48f},
      {"DustbinBg/item0",
       CleaningStep::rubbish,
       [](CleaningDrag& t) { t.openDustbin(); },
       {232, 392},
       0.5,
       0,
       0},
      {"btn4", CleaningStep::dust, [](CleaningDrag&) {}, {664, 92}, 0.5, 1.0f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " at step " + std::to_string(static_cast<int>(c.step)));
    startPlaying();
    playUpTo(c.step);
    c.arm(*this);
    ASSERT_EQ(positionOf(c.object), c.home);
    down(centreOf(c.object));
    move(kAway);
    ASSERT_EQ(positionOf(c.object), kAway);
    if (c.heldScale != 0) {
      EXPECT_FLOAT_EQ(nodeAt(c.object)->scale(), c.heldScale);
    }
    up();
    // When the object is home and when the scene takes touches again, in seconds after the lift.
    const double lifted = h->time();
    double arrived = -1, freed = -1;
    float scaleBeforeFreed = 0, scaleWhenFreed = 0;
    while (h->time() < lifted + 1.0) {
      const float scale = nodeAt(c.object)->scale();
      h.stepFrames(1);
      if (arrived < 0 && near(positionOf(c.object), c.home)) arrived = h->time() - lifted;
      if (freed < 0 && !layer->isBusy()) {
        freed = h->time() - lifted;
        scaleBeforeFreed = scale;
        scaleWhenFreed = nodeAt(c.object)->scale();
      }
    }
    EXPECT_NEAR(arrived, 0.3, 1e-3);
    EXPECT_NEAR(freed, c.delay, 1e-3);
    if (c.heldScale != 0) {
      EXPECT_FLOAT_EQ(scaleBeforeFreed, c.heldScale);
      EXPECT_FLOAT_EQ(scaleWhenFreed, c.restScale);
    }
  }
}

}  // namespace
