#pragma once
// Delivers touches, keys and accelerometer readings to listeners in priority order:
// fixed priority below 0 (ascending), node-bound listeners with the topmost node first,
// then fixed priority above 0. One-at-a-time touch listeners claim and may swallow a touch;
// multi-touch listeners then get the touches no listener swallowed.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/event_listener.h"

namespace stage {

class Node;
class Scene;

class EventDispatcher {
 public:
  // Binds `listener` to `node` (scene-graph priority).
  void addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener, Node* node);
  // Fixed priority; 0 is reserved for node-bound listeners and is taken as 1.
  void addEventListenerWithFixedPriority(std::shared_ptr<EventListener> listener, int priority);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForKind(EventListener::Kind kind);
  void removeAllEventListeners();
  // Lets go of the listeners whose node is gone (the stage calls it when a scene has left),
  // rather than at the next input: each holds its node's memory through a weak reference.
  void dropListenersOfGoneNodes();

  // Input from the platform; `scene` is the running scene (for the node order).
  void dispatchTouch(Scene* scene, TouchPhase phase, int id, Vec2 location);
  void dispatchKey(Scene* scene, KeyCode key, bool pressed);
  void dispatchAcceleration(Scene* scene, const Acceleration& a);

  // Listeners alive and registered (for tests and the statistics overlay).
  std::size_t listenerCount() const;
  // Checks that no active listener belongs to a dead node and that claims point at live
  // listeners; returns an error text or an empty string.
  std::string validate() const;

 private:
  // What the dispatcher knows of one touch between its began and its end.
  struct TouchState {
    Touch touch;
    std::weak_ptr<EventListener> claimer;  // the one-at-a-time listener that claimed it
    bool swallowed = false;                // hidden from multi-touch listeners
  };
  using Ordered = std::vector<std::shared_ptr<EventListener>>;
  class DispatchScope;
  Ordered ordered(Scene* scene, EventListener::Kind kind) const;
  void add(std::shared_ptr<EventListener> listener);
  void flushPending();
  void dropDead();
  void dropStaleClaims();
  void offerBegan(Scene* scene, TouchState& state);
  void sendToMultiTouch(Scene* scene, TouchPhase phase, TouchState& state);

  std::vector<std::shared_ptr<EventListener>> listeners_;
  std::vector<std::shared_ptr<EventListener>> pendingAdd_;
  int dispatching_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::map<int, TouchState> touches_;  // touch id -> state, from began to ended/cancelled
};

}  // namespace stage
