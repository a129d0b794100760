#pragma once
// The root of what the stage runs; optionally owns a physics world.

#include <memory>

#include "stage/node.h"

namespace stage {

class PhysicsWorld;

class Scene : public Node {
 public:
  static std::shared_ptr<Scene> create();
  static std::shared_ptr<Scene> createWithPhysics();
  Scene();
  ~Scene() override;
  // The scene's physics world, or null for a plain scene.
  PhysicsWorld* physicsWorld() const { return world_.get(); }

 private:
  std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace stage
