#pragma once
// The scene factory of the screens that are one layer: a new scene holding a new `T` made for
// `stage` (an empty scene when the layer cannot be built).

#include <memory>

#include "stage/node.h"
#include "stage/scene.h"

namespace stablestyle {

template <class T>
std::shared_ptr<stage::Scene> sceneWithLayer(stage::Stage& stage) {
  auto scene = stage::Scene::create();
  if (auto layer = stage::createNode<T>(stage)) scene->addChild(layer, 0);
  return scene;
}

}  // namespace stablestyle
