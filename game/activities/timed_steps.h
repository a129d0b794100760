#pragma once
// Timed behaviour written as the tables that describe it: one entry a row, the delays as
// literal seconds, run as one sequence of delays and calls on a node.

#include <functional>
#include <initializer_list>

namespace stage {
class Node;
}

namespace stablestyle {

struct TimedStep {
  double seconds;
  std::function<void()> action;
};

// Each step's delay counts from the step before it ("after 1 s ...; after 2 s ...").
void runDelayed(stage::Node* node, std::initializer_list<TimedStep> steps);

// Each step's time counts from the start ("0 s ...; 0.33 s ...; 1.48 s ...").
void runAtTimes(stage::Node* node, std::initializer_list<TimedStep> steps);

}  // namespace stablestyle
