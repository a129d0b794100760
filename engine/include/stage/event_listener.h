#pragma once
// Listeners of the event dispatcher. A listener is registered either with a fixed priority
// or bound to a node (scene-graph priority: the topmost node first); a node-bound listener is
// inactive while its node is off the stage and dies with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "stage/touch.h"

namespace stage {

class Node;

class EventListener {
 public:
  enum class Kind { touchOneByOne, touchAllAtOnce, keyboard, acceleration, physicsContact };
  explicit EventListener(Kind kind) : kind_(kind) {}
  virtual ~EventListener() = default;
  Kind kind() const { return kind_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }

 private:
  friend class EventDispatcher;
  Kind kind_;
  bool enabled_ = true;
  // Dispatcher bookkeeping.
  bool registered_ = false;
  bool removed_ = false;
  bool nodeBound_ = false;
  std::weak_ptr<Node> node_;
  int fixedPriority_ = 0;
  std::uint64_t order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static std::shared_ptr<EventListenerTouchOneByOne> create();
  EventListenerTouchOneByOne() : EventListener(Kind::touchOneByOne) {}
  void setSwallowTouches(bool s) { swallow_ = s; }
  bool swallowTouches() const { return swallow_; }
  std::function<bool(Touch*)> onTouchBegan;
  std::function<void(Touch*)> onTouchMoved;
  std::function<void(Touch*)> onTouchEnded;
  std::function<void(Touch*)> onTouchCancelled;

 private:
  bool swallow_ = false;
};

class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static std::shared_ptr<EventListenerTouchAllAtOnce> create();
  EventListenerTouchAllAtOnce() : EventListener(Kind::touchAllAtOnce) {}
  using Handler = std::function<void(const std::vector<Touch*>&)>;
  Handler onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
 public:
  static std::shared_ptr<EventListenerKeyboard> create();
  EventListenerKeyboard() : EventListener(Kind::keyboard) {}
  std::function<void(KeyCode)> onKeyPressed;
  std::function<void(KeyCode)> onKeyReleased;
};

class EventListenerAcceleration : public EventListener {
 public:
  static std::shared_ptr<EventListenerAcceleration> create(
      std::function<void(const Acceleration&)> handler);
  EventListenerAcceleration() : EventListener(Kind::acceleration) {}
  std::function<void(const Acceleration&)> onAcceleration;
};

}  // namespace stage
