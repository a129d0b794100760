#include "activities/timed_steps.h"

#include <memory>
#include <vector>

#include "stage/actions.h"
#include "stage/node.h"

namespace stablestyle {

void runDelayed(stage::Node* node, std::initializer_list<TimedStep> steps) {
  std::vector<std::shared_ptr<stage::Action>> actions;
  for (const TimedStep& step : steps) {
    if (step.seconds > 0) actions.push_back(stage::DelayTime::create(step.seconds));
    actions.push_back(stage::CallFunc::create(step.action));
  }
  node->runAction(stage::Sequence::create(std::move(actions)));
}

void runAtTimes(stage::Node* node, std::initializer_list<TimedStep> steps) {
  std::vector<std::shared_ptr<stage::Action>> actions;
  double now = 0;
  for (const TimedStep& step : steps) {
    if (step.seconds > now) actions.push_back(stage::DelayTime::create(step.seconds - now));
    now = step.seconds;
    actions.push_back(stage::CallFunc::create(step.action));
  }
  node->runAction(stage::Sequence::create(std::move(actions)));
}

}  // namespace stablestyle
