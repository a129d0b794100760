// Static edge-box bodies and the contact listener. Nothing is simulated (see physics.h).

#include "stage/physics.h"

namespace stage {

std::shared_ptr<PhysicsBody> PhysicsBody::createEdgeBox(Size size, PhysicsMaterial material,
                                                        float edgeWidth) {
  auto body = std::make_shared<PhysicsBody>();
  body->size_ = size;
  body->material_ = material;
  body->edgeWidth_ = edgeWidth;
  return body;
}

std::shared_ptr<EventListenerPhysicsContact> EventListenerPhysicsContact::create() {
  return std::make_shared<EventListenerPhysicsContact>();
}

}  // namespace stage
