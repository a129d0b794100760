#pragma once
// Three wrong answers in a row lock the parental gate for a minute. The count and the end of
// the lock live in the settings store, so that a restart clears neither. The end is a time of
// the wall clock (seconds since 1970), which jumps when the device's clock is set: a lock is
// never believed to last more than a minute from the moment it is read (a clock set back a
// year gives a minute from then, not a year), a clock set forward ends it, and a lock seen over
// is cleared, so that a clock set back later cannot bring it back.

namespace stage {
class Stage;
}

namespace stablestyle {

class GateLock {
 public:
  static constexpr int kWrongAnswersToLock = 3;
  static constexpr double kLockSeconds = 60;

  explicit GateLock(stage::Stage& stage) : stage_(stage) {}

  // Seconds until the gate opens again: 0 when it is open, never more than kLockSeconds.
  double secondsLeft();
  // Counts a wrong answer; the last of kWrongAnswersToLock in a row locks the gate for
  // kLockSeconds from now and starts the count again (true then).
  bool countWrongAnswer();
  // A right answer ends the row.
  void countRightAnswer();

 private:
  void lockUntil(double wallTime);

  stage::Stage& stage_;
};

}  // namespace stablestyle
