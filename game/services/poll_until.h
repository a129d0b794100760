#pragma once
// A gate polled on stage time: `done` is called now and then every `seconds` on `node` until it
// returns true. The repeating action is made once, so a poll that waits allocates nothing.

#include <functional>

namespace stage {
class Node;
}  // namespace stage

namespace stablestyle {

void pollUntil(stage::Node* node, double seconds, std::function<bool()> done);

}  // namespace stablestyle
