// The parental gate's lock on the wall clock: three wrong answers in a row lock it for a
// minute, to the frame; the lock and the row are kept in a real SQLite settings file over a
// restart; a clock set back cannot make the lock longer than a minute from the moment it is
// read, a clock set forward ends it, and a stored time that is not one locks nothing.

#include "services/gate_lock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/parental_gate.h"
#include "stage/layer.h"
#include "stage/scene.h"
#include "support/gate_keypad.h"
#include "support/headless_stage.h"
#include "support/promotion_screen.h"

namespace {

using stablestyle::GateLock;

constexpr double kYear = 365 * 24 * 3600.0;

TEST(GateLock, TwoWrongAnswersDoNotLockTheThirdLocksForAMinuteToTheFrame) {
  stagetest::HeadlessStage h;
  GateLock lock(h.stage());
  EXPECT_FALSE(lock.countWrongAnswer());
  EXPECT_FALSE(lock.countWrongAnswer());
  EXPECT_EQ(lock.secondsLeft(), 0) << "two wrong answers do not lock";
  EXPECT_TRUE(lock.countWrongAnswer());
  EXPECT_DOUBLE_EQ(lock.secondsLeft(), 60);
  h.stepFrames(1799);
  EXPECT_NEAR(lock.secondsLeft(), 1.0 / 30, 1e-6) << "one frame before the minute ends";
  h.stepFrames(1);
  EXPECT_EQ(lock.secondsLeft(), 0) << "open at the minute";
  EXPECT_EQ(h->settings().getString("parentalGateUnlockTime", "x"), "") << "the lock is cleared";
}

TEST(GateLock, ARightAnswerEndsTheRowAndALockStartsItAgain) {
  stagetest::HeadlessStage h;
  GateLock lock(h.stage());
  lock.countWrongAnswer();
  lock.countWrongAnswer();
  lock.countRightAnswer();
  EXPECT_FALSE(lock.countWrongAnswer());
  EXPECT_FALSE(lock.countWrongAnswer());
  EXPECT_TRUE(lock.countWrongAnswer());
  h.stepSeconds(60);
  EXPECT_EQ(lock.secondsLeft(), 0);
  EXPECT_FALSE(lock.countWrongAnswer()) << "the row started again when it locked";
  EXPECT_FALSE(lock.countWrongAnswer());
  EXPECT_TRUE(lock.countWrongAnswer());
}

// What the device's clock does while the gate is locked, 10 s after the lock began.
struct ClockCase {
  const char* name;
  double jump;         // seconds the clock is moved by
  double secondsLeft;  // what the lock then says
};

void PrintTo(const ClockCase& row, std::ostream* out) { *out << row.name; }

class GateLockClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(GateLockClock, ALockNeverLastsMoreThanAMinuteFromWhenItIsRead) {
  stagetest::HeadlessStage h;
  GateLock lock(h.stage());
  for (int i = 0; i < 3; ++i) lock.countWrongAnswer();
  h.stepSeconds(10);
  h.rec.wallClock->set(h->wallTime() + GetParam().jump);
  EXPECT_NEAR(lock.secondsLeft(), GetParam().secondsLeft, 1e-6);
  h.stepSeconds(60);
  EXPECT_EQ(lock.secondsLeft(), 0) << "a minute later it is open, whatever the clock did";
  h.rec.wallClock->set(h->wallTime() - kYear);
  EXPECT_EQ(lock.secondsLeft(), 0) << "a lock seen over does not come back with the clock";
}

INSTANTIATE_TEST_SUITE_P(Clock, GateLockClock,
                         ::testing::Values(ClockCase{"untouched", 0, 50},
                                           ClockCase{"setBackAYear", -kYear, 60},
                                           ClockCase{"setBackAMinute", -60, 60},
                                           ClockCase{"setBackFiveSeconds", -5, 55},
                                           ClockCase{"setForwardAnHour", 3600, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// What may be found under the key: anything but a time locks nothing; a time far ahead locks
// for a minute.
TEST(GateLock, AStoredValueThatIsNotATimeLocksNothing) {
  for (const char* stored : {"soon", "nan", "inf", "-inf", "1e400", "12abc", " 5"}) {
    stagetest::HeadlessStage h;
    h->settings().setString("parentalGateUnlockTime", stored);
    EXPECT_EQ(GateLock(h.stage()).secondsLeft(), 0) << stored;
  }
  stagetest::HeadlessStage h;
  h->settings().setString("parentalGateUnlockTime", "1e300");
  EXPECT_EQ(GateLock(h.stage()).secondsLeft(), 60);
}

// One run of the game's gate on a plain screen over the SQLite settings file in `dir`, its wall
// clock at `clock` when it starts.
class GateRun : public stagetest::PromotionScreen {
 public:
  GateRun(const std::string& dir, double clock) : PromotionScreen(options(dir)) {
    h.rec.wallClock->set(clock);
    auto scene = stage::Scene::create();
    scene->addChild(stage::Layer::create());
    h->runWithScene(scene);
    settings().setBool("parentalGate", true);
  }
  void TestBody() override {}
  using PromotionScreen::h;

  stablestyle::ParentalGate* ask() {
    stablestyle::askGrownUp(h.stage(), [this] { ++passes; });
    return dynamic_cast<stablestyle::ParentalGate*>(node("ParentalGate"));
  }
  void answerWrong() {
    ask();
    for (const auto& key : stagetest::gateKeysOfAWrongAnswer()) tapNode(key);
  }
  int passes = 0;

 private:
  static stagetest::HeadlessStageOptions options(const std::string& dir) {
    stagetest::HeadlessStageOptions o = stagetest::promotionStageOptions();
    o.sqliteSettings = true;
    o.writableDir = dir;
    return o;
  }
};

constexpr double kFirstStart = 1798761600;  // 2027-01-01 00:00 UTC

struct RestartCase {
  const char* name;
  double later;        // seconds of the wall clock between the lock and the new start
  double secondsLeft;  // what the lock then shows (0: a question)
};

void PrintTo(const RestartCase& row, std::ostream* out) { *out << row.name; }

class GateRestart : public ::testing::TestWithParam<RestartCase> {};

// Locked in one run, the gate of the next run on the same settings file shows what is left of
// the minute (bounded to a minute by a clock set back) and opens when it is over.
TEST_P(GateRestart, TheLockSurvivesARestart) {
  stagetest::TempDir data;
  double lockedAt = 0;
  {
    GateRun first(data.path(), kFirstStart);
    first.h.stepSeconds(1);
    for (int i = 0; i < 3; ++i) first.answerWrong();
    ASSERT_TRUE(first.ask()->isLocked());
    lockedAt = first.h->wallTime() - 1.0 / 15;  // the tap's two frames ago
  }
  GateRun next(data.path(), lockedAt + GetParam().later);
  stablestyle::ParentalGate* gate = next.ask();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->isLocked(), GetParam().secondsLeft > 0);
  if (GetParam().secondsLeft > 0) {
    EXPECT_TRUE(next.h.trace.contains(
        "gate", {{"state", "locked"}, {"seconds", static_cast<int>(GetParam().secondsLeft)}}));
    next.h.stepFrames(next.h.framesFor(GetParam().secondsLeft) - 1);
    EXPECT_TRUE(gate->isLocked()) << "one frame before the lock ends";
    next.h.stepFrames(1);
    EXPECT_FALSE(gate->isLocked());
  }
  EXPECT_TRUE(gate->isShown()) << "a question, once the lock is over";
}

INSTANTIATE_TEST_SUITE_P(Restart, GateRestart,
                         ::testing::Values(RestartCase{"twentySecondsLater", 20, 40},
                                           RestartCase{"withTheClockSetBackAYear", -kYear, 60},
                                           RestartCase{"aMinuteLater", 60, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two wrong answers, a restart, one more: the row was kept, so it locks.
TEST(GateRestartRow, TheRowOfWrongAnswersSurvivesARestart) {
  stagetest::TempDir data;
  {
    GateRun first(data.path(), kFirstStart);
    first.answerWrong();
    first.h.stepSeconds(0.6);
    first.answerWrong();
  }
  GateRun next(data.path(), kFirstStart + 10);
  next.answerWrong();
  EXPECT_TRUE(next.ask()->isLocked());
}

}  // namespace
