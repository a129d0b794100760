#pragma once
// A minimal physics layer: static edge-box bodies on nodes and a contact listener.
// Nothing is simulated: with at most one body in a world no contact can happen, so the
// listener's handlers are kept but never called.

#include <functional>
#include <memory>

#include "stage/event_listener.h"
#include "stage/geometry.h"

namespace stage {

struct PhysicsMaterial {
  float density = 0.1f;
  float restitution = 0.5f;
  float friction = 0.5f;
};

class PhysicsBody {
 public:
  // A static box of edges of `size` centred on its node, edges `edgeWidth` points thick.
  static std::shared_ptr<PhysicsBody> createEdgeBox(Size size, PhysicsMaterial material = {},
                                                    float edgeWidth = 1);
  Size size() const { return size_; }
  const PhysicsMaterial& material() const { return material_; }
  float edgeWidth() const { return edgeWidth_; }
  bool isDynamic() const { return false; }

 private:
  Size size_;
  PhysicsMaterial material_;
  float edgeWidth_ = 1;
};

class PhysicsWorld {
 public:
  Vec2 gravity() const { return gravity_; }
  void setGravity(Vec2 g) { gravity_ = g; }

 private:
  Vec2 gravity_{0, -98};
};

class PhysicsContact {};
class PhysicsContactPreSolve {};
class PhysicsContactPostSolve {};

class EventListenerPhysicsContact : public EventListener {
 public:
  static std::shared_ptr<EventListenerPhysicsContact> create();
  EventListenerPhysicsContact() : EventListener(Kind::physicsContact) {}
  std::function<bool(PhysicsContact&)> onContactBegin;
  std::function<bool(PhysicsContact&, PhysicsContactPreSolve&)> onContactPreSolve;
  std::function<void(PhysicsContact&, const PhysicsContactPostSolve&)> onContactPostSolve;
};

}  // namespace stage
