// The rub rule of the cleaning activity: one opacity unit per move event over the target, the
// rub sound on every 40th such event, and the count that starts again when the tool leaves.

#include <gtest/gtest.h>

#include "support/cleaning_play.h"

namespace {

using stagetest::CleaningPlay;
using stagetest::CleaningStep;

class CleaningRub : public CleaningPlay {
 protected:
  static constexpr stage::Vec2 kAway{760, 420};

  // Picks up `tool` and makes `moves` move events over the middle of `target`.
  void holdAndRub(const std::string& tool, const std::string& target, int moves) {
    down(centreOf(tool));
    move(centreOf(target));
    moveAround(centreOf(target), moves - 1);
  }
  bool follows(const std::string& tool) {
    move(kAway);
    return positionOf(tool) == kAway;
  }
  void armBrush() {
    openColourChooser();
    tapNode("Colourgrid/brush0");
    wait(2.0);
  }
};

// Dust and web start at 255 and are clean on the 236th move event over them; the paint starts
// at 0 and is complete on the 241st. One event less leaves the tool in the hand.
TEST_F(CleaningRub, TheTargetChangesByOneUnitAMoveEventUntilItsThreshold) {
  struct Case {
    const char* tool;
    const char* target;
    CleaningStep step;
    int lastEvent;  // the event that ends the step
    int opacityBefore, opacityAfter;
    const char* rubSound;
    float restScale;
  };
  const Case cases[] = {
      {"btn4", "dust", CleaningStep::dust, 236, 20, 0, "sounds/creamrub.mp3", 0.3f},
      {"btn5", "spidar", CleaningStep::web, 236, 20, 0, "sounds/hand-shower.mp3", 1.0f},
      {"btn2", "TopColour", CleaningStep::paint, 241, 240, 255, "sounds/creamrub.mp3", 0.48f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    startPlaying();
    playUpTo(c.step);
    if (c.step == CleaningStep::paint) armBrush();
    h.trace.clear();
    const stage::Vec2 home = positionOf(c.tool);

    holdAndRub(c.tool, c.target, c.lastEvent - 1);
    EXPECT_EQ(opacityOf(c.target), c.opacityBefore);
    EXPECT_EQ(effectCount(c.rubSound), static_cast<std::size_t>((c.lastEvent - 1) / 40));
    if (c.step != CleaningStep::paint) {
      EXPECT_TRUE(nodeAt(std::string(c.tool) + "/dust")->isVisible());
    }

    moveAround(centreOf(c.target), 1);
    EXPECT_EQ(opacityOf(c.target), c.opacityAfter);
    EXPECT_FALSE(follows(c.tool));
    up();
    wait(0.3);
    EXPECT_TRUE(near(positionOf(c.tool), home));
    EXPECT_FLOAT_EQ(nodeAt(c.tool)->scale(), c.restScale);
    if (c.step != CleaningStep::paint) {
      EXPECT_FALSE(nodeAt(std::string(c.tool) + "/dust")->isVisible());
    }
  }
}

TEST_F(CleaningRub, TheRubCountStartsAgainWhenTheToolLeavesItsTarget) {
  struct Case {
    const char* tool;
    const char* target;
    CleaningStep step;
    int step1;  // opacity change of one event over the target
  };
  for (const Case& c : {Case{"btn4", "dust", CleaningStep::dust, -1},
                        Case{"btn2", "TopColour", CleaningStep::paint, +1}}) {
    SCOPED_TRACE(c.target);
    startPlaying();
    playUpTo(c.step);
    if (c.step == CleaningStep::paint) armBrush();
    const int start = opacityOf(c.target);
    h.trace.clear();

    holdAndRub(c.tool, c.target, 39);
    ASSERT_TRUE(follows(c.tool)) << "off the target: the count starts again";
    EXPECT_EQ(h.trace.count("effects-stopped"), 1u);
    if (c.step == CleaningStep::dust) {
      EXPECT_FALSE(nodeAt("btn4/dust")->isVisible());
    }
    move(centreOf(c.target));
    moveAround(centreOf(c.target), 38);
    EXPECT_EQ(effectCount("sounds/creamrub.mp3"), 0u) << "78 events, none the 40th in a row";
    moveAround(centreOf(c.target), 1);
    EXPECT_EQ(effectCount("sounds/creamrub.mp3"), 1u);
    EXPECT_EQ(opacityOf(c.target), start + 79 * c.step1);

    // Lifting keeps what was rubbed; the next rub goes on from there.
    up();
    wait(0.5);
    holdAndRub(c.tool, c.target, 10);
    EXPECT_EQ(opacityOf(c.target), start + 89 * c.step1);
    up();
    wait(0.5);
  }
}

}  // namespace
