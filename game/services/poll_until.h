#pragma once
// The wait of a screen that an overlay covers: the screen looks at a settings key now and then
// every few seconds until the overlay reports that it was closed.

#include <functional>

namespace stage {
class Node;
}

namespace stablestyle {

// Runs `look` now and again every `seconds` (delayed calls on `node`, which owns them) until it
// returns true.
void pollUntil(stage::Node* node, double seconds, std::function<bool()> look);

}  // namespace stablestyle
