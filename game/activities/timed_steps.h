#pragma once
// Timed behaviour written as the tables that describe it: one row a line, the delays as literal
// seconds, run as one sequence of delays and calls on a node (which owns it).
//
//   TimedSteps(this)
//       .after(1.0, [this] { celebrate(); })  // 1 s after run()
//       .after(2.0, [this] { armLantern(); })  // 2 s after the row before
//       .run();
//
//   TimedSteps(this).at(0.33, [this] { ... }).at(1.48, [this] { ... }).run();  // from run()
//
//   TimedSteps(this).now([this] { ... }).at(0.33, [this] { ... }).run();  // a "0 s" row in run()

#include <functional>
#include <memory>
#include <vector>

namespace stage {
class Action;
class Node;
}  // namespace stage

namespace stablestyle {

class TimedSteps {
 public:
  explicit TimedSteps(stage::Node* node) : node_(node) {}
  // `action` runs `seconds` after the row before it (after run() for the first row).
  TimedSteps& after(double seconds, std::function<void()> action);
  // `action` runs `seconds` after run(); rows come in ascending times. A row at 0 s runs in the
  // frame after run(), as every action started in a frame's walk does.
  TimedSteps& at(double seconds, std::function<void()> action);
  // `action` runs in run() itself, in the frame the sequence starts; the rows after it count
  // from there. Only before the timed rows.
  TimedSteps& now(std::function<void()> action);
  // Starts the sequence on the node.
  void run();

 private:
  stage::Node* node_;
  std::vector<std::function<void()>> atOnce_;
  std::vector<std::shared_ptr<stage::Action>> actions_;
  double total_ = 0;
};

}  // namespace stablestyle
