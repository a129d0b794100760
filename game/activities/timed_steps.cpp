/*
 * Turns rows of times and actions into one sequence of delays and calls, which run() starts on the
 * node.
 */
#include "activities/timed_steps.h"

#include "stage/actions.h"
#include "stage/node.h"

namespace stablestyle {

TimedSteps& TimedSteps::after(double seconds, std::function<void()> action) {
  if (seconds > 0) actions_.push_back(stage::DelayTime::create(seconds));
  actions_.push_back(stage::CallFunc::create(std::move(action)));
  total_ += seconds;
  return *this;
}

TimedSteps& TimedSteps::at(double seconds, std::function<void()> action) {
  // at(0.33) followed by at(1.48) makes the second row wait 1.15 s.
  return after(seconds - total_, std::move(action));
}

TimedSteps& TimedSteps::now(std::function<void()> action) {
  atOnce_.push_back(std::move(action));
  return *this;
}

void TimedSteps::run() {
  for (const auto& action : atOnce_) action();
  // The rows are moved out, so a chain is run once.
  if (!actions_.empty()) node_->runAction(stage::Sequence::create(std::move(actions_)));
}

}  // namespace stablestyle
