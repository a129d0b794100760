#include "services/poll_until.h"

#include <memory>

#include "stage/actions.h"
#include "stage/node.h"

namespace stablestyle {

void pollUntil(stage::Node* node, double seconds, std::function<bool()> done) {
  if (node == nullptr || done()) return;
  // The call stops the repeat it belongs to, found through the pointer runAction returns.
  auto running = std::make_shared<stage::Action*>(nullptr);
  auto check = stage::CallFunc::create([node, running, done = std::move(done)] {
    if (done()) node->stopAction(*running);
  });
  *running = node->runAction(stage::RepeatForever::create(
      stage::Sequence::create(stage::DelayTime::create(seconds), std::move(check))));
}

}  // namespace stablestyle
