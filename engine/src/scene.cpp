// The root node the stage runs, with an optional physics world.

#include "stage/scene.h"

#include "stage/physics.h"

namespace stage {

std::shared_ptr<Scene> Scene::create() {
  auto scene = std::make_shared<Scene>();
  return scene->init() ? scene : nullptr;
}

std::shared_ptr<Scene> Scene::createWithPhysics() {
  auto scene = create();
  if (scene) scene->world_ = std::make_unique<PhysicsWorld>();
  return scene;
}

Scene::Scene() {
  setContentSize({960, 640});
  setAnchorPoint({0, 0});
}

Scene::~Scene() = default;

}  // namespace stage
