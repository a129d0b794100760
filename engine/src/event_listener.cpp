// Factories of the listener kinds.

#include "stage/event_listener.h"

namespace stage {

// Hands out a fresh listener under shared ownership, not yet registered with a dispatcher; touch
// and key handlers are assigned afterwards, while the acceleration one arrives as an argument.
std::shared_ptr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
  return std::make_shared<EventListenerTouchOneByOne>();
}

std::shared_ptr<EventListenerTouchAllAtOnce> EventListenerTouchAllAtOnce::create() {
  return std::make_shared<EventListenerTouchAllAtOnce>();
}

std::shared_ptr<EventListenerKeyboard> EventListenerKeyboard::create() {
  return std::make_shared<EventListenerKeyboard>();
}

std::shared_ptr<EventListenerAcceleration> EventListenerAcceleration::create(
    std::function<void(const Acceleration&)> handler) {
  auto listener = std::make_shared<EventListenerAcceleration>();
  // An empty function is accepted: dispatchAcceleration tests the handler before calling it.
  listener->onAcceleration = std::move(handler);
  return listener;
}

}  // namespace stage
