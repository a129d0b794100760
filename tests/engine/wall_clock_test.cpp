// The wall clock of a run on virtual time: it starts on a fixed day, advances by every frame,
// frames of a stopped loop included (the calendar goes on in the background), and jumps only
// when it is set, as a device's clock is.

#include <gtest/gtest.h>

#include "stage/system_wall_clock.h"
#include "support/headless_stage.h"

namespace {

TEST(VirtualWallClock, StartsOnAFixedDayAndAdvancesWithEveryFrame) {
  stagetest::HeadlessStage h;
  EXPECT_EQ(h->wallTime(), 1798761600.0) << "2027-01-01 00:00 UTC";
  h.stepFrames(60);
  EXPECT_NEAR(h->wallTime(), 1798761602.0, 1e-6);
  h->stopAnimation();
  h.stepFrames(30);
  EXPECT_NEAR(h->time(), 2.0, 1e-9) << "stage time stood still";
  EXPECT_NEAR(h->wallTime(), 1798761603.0, 1e-6) << "the calendar did not";
}

TEST(VirtualWallClock, SetMovesItAsAUserSettingTheClockWould) {
  stagetest::HeadlessStage h;
  h.stepFrames(30);
  h.rec.wallClock->set(1000.0);
  EXPECT_EQ(h->wallTime(), 1000.0);
  h.stepFrames(3);
  EXPECT_NEAR(h->wallTime(), 1000.1, 1e-6);
}

// 1,800 frames add up to a minute to the microsecond, far from the epoch.
TEST(VirtualWallClock, AMinuteOfFramesIsAMinute) {
  stagetest::HeadlessStage h;
  const double start = h->wallTime();
  h.stepFrames(1800);
  EXPECT_NEAR(h->wallTime() - start, 60.0, 1e-6);
}

TEST(SystemWallClock, ReadsTheCalendar) {
  stage::SystemWallClock clock;
  EXPECT_GT(clock.now(), 1.7e9) << "after 2023";
  clock.frameStepped(100);
  EXPECT_LT(clock.now(), 1e10);
}

}  // namespace
