// The base of actions and of actions with a duration.

#include "stage/action.h"

#include <algorithm>

namespace stage {

void Action::startWithTarget(Node* target) {
  target_ = target;
  ++runs_;
}

void Action::stop() {
  target_ = nullptr;
  ++runs_;
}

void IntervalAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  done_ = false;
}

// Done once the elapsed time is within the tolerance of the duration; the time past the
// duration is handed back for the next action of a sequence.
double IntervalAction::step(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  if (elapsed_ >= duration_ - kTimeTolerance) {
    done_ = true;
    update(1);
    return std::max(0.0, elapsed_ - duration_);
  }
  update(static_cast<float>(std::min(1.0, elapsed_ / duration_)));
  return 0;
}

bool IntervalAction::isDone() const { return done_; }

}  // namespace stage
