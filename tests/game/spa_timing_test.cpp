// The spa's step table by its times: after each step the next tool is armed exactly when the
// table says (not one frame before), and the looped sounds of the two touch tools last what the
// table says, measured on the trace.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/spa_play.h"

namespace {

using stagetest::SpaStep;

class SpaTiming : public stagetest::SpaPlay {
 protected:
  // The step's action alone (the finger up again), without the wait that follows it.
  void act(SpaStep step) {
    switch (step) {
      case SpaStep::cream:
        return rub("btn0", "dummy0", 241);
      case SpaStep::shower:
        return rub("btn1", "dummy0", 236);
      case SpaStep::towel:
        return rub("btn2", "dummy0", 236);
      case SpaStep::shampoo:
        return drag("btn3", "dummy1");
      case SpaStep::rinse:
        return rub("btn1", "dummy1", 236);
      case SpaStep::dryer:
        return rub("btn4", "dummy1", 236);
      case SpaStep::comb:
        return rub("btn5", "dummy3", 236);
      case SpaStep::tweezers:
        return rub("btn6", "dummy2", 236);
      case SpaStep::steamer:
        return drag("btn7", "dummy0");
      case SpaStep::style:
        return tapNode("Colourgrid/style0");
      case SpaStep::styling:
        return rub("btn8", "dummy1", 236);
    }
  }
  bool armed(int tool) const { return tool < 0 ? layer->isRinseArmed() : layer->isArmed(tool); }
  // Rounded to a thousandth of a second (stage times are sums of frames).
  static double ms(double seconds) { return std::round(seconds * 1000) / 1000; }
};

// The table: each step, the tool it arms (-1 the rinse) and the seconds from the step's end
// (its last input) to that arming.
struct Row {
  SpaStep step;
  int arms;
  double seconds;
};

TEST_F(SpaTiming, EachToolIsArmedAtItsDelayAndNotAFrameBefore) {
  const Row table[] = {
      {SpaStep::cream, 1, 2.5},     // praise 0.5, the shower 2.0 later
      {SpaStep::shower, 2, 2.5},    // praise 0.5, the towel 2.0 later
      {SpaStep::towel, 3, 2.5},     // praise 0.5, the shampoo 2.0 later
      {SpaStep::shampoo, -1, 7.0},  // foam 0.5, done 3.5, praise 1.0, the rinse 2.0 later
      {SpaStep::rinse, 4, 5.5},     // praise 0.5, the tools change 2.0, the dryer 3.0 later
      {SpaStep::dryer, 5, 2.5},     // praise 0.5, the comb 2.0 later
      {SpaStep::comb, 6, 2.5},      // praise 0.5, the tweezers 2.0 later
      {SpaStep::tweezers, 7, 2.5},  // praise 0.5, the steamer 2.0 later
      {SpaStep::style, 8, 1.5},     // the grid goes 1.0, the styling brush 0.5 later
  };
  for (const Row& row : table) {
    SCOPED_TRACE(static_cast<int>(row.step));
    startPlaying();
    playUpTo(row.step);
    const double end = h->time();
    act(row.step);
    ASSERT_FALSE(armed(row.arms)) << "armed at once";
    waitUntil(end + row.seconds - kFrame);
    EXPECT_FALSE(armed(row.arms)) << "armed one frame early, at " << h->time() - end << " s";
    h.stepFrames(1);
    EXPECT_EQ(ms(h->time() - end), row.seconds);
    EXPECT_TRUE(armed(row.arms)) << "not armed at " << h->time() - end << " s";
  }
}

// After the steamer the scene is busy until the style grid is in: 9.5 s.
TEST_F(SpaTiming, TheStyleGridTakesATapNineAndAHalfSecondsAfterTheSteamer) {
  startPlaying();
  playUpTo(SpaStep::steamer);
  const double end = h->time();
  act(SpaStep::steamer);
  waitUntil(end + 9.5 - kFrame);
  EXPECT_TRUE(layer->isBusy());
  h.stepFrames(1);
  EXPECT_FALSE(layer->isBusy());
}

// The looped sound of a touch tool starts 0.5 s after it arrives and stops after the table's
// seconds: the foam's 3.5 s, the steamer's 3.0 s.
TEST_F(SpaTiming, TheLoopedSoundsOfTheTouchToolsLastTheirSeconds) {
  struct Loop {
    SpaStep step;
    const char* sound;
    double seconds;
  };
  for (const Loop& loop : {Loop{SpaStep::shampoo, "sounds/mask-drop.mp3", 3.5},
                           Loop{SpaStep::steamer, "sounds/steamer.mp3", 3.0}}) {
    SCOPED_TRACE(loop.sound);
    startPlaying();
    playUpTo(loop.step);
    h.trace.clear();
    const double end = h->time();
    act(loop.step);
    wait(5.0);
    double started = -1, stopped = -1;
    for (const stagetest::TraceRecord& e : h.trace.events()) {
      if (e.ev == "effect" && e.text("path") == loop.sound && e.flag("loop")) started = e.t;
      if (e.ev == "effects-stopped" && started >= 0 && stopped < 0) stopped = e.t;
    }
    ASSERT_GE(started, 0) << h.trace.dump();
    ASSERT_GE(stopped, 0) << h.trace.dump();
    EXPECT_EQ(ms(started - end), 0.5);
    EXPECT_EQ(ms(stopped - started), loop.seconds);
  }
}

}  // namespace
