#include "services/poll_until.h"

#include <memory>

#include "stage/actions.h"

namespace stablestyle {

void pollUntil(stage::Node* node, double seconds, std::function<bool()> look) {
  if (look()) return;
  stage::after(node, seconds,
               [node, seconds, look = std::move(look)] { pollUntil(node, seconds, look); });
}

}  // namespace stablestyle
