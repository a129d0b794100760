// A full-screen container of the design area.

#include "stage/layer.h"

namespace stage {

std::shared_ptr<Layer> Layer::create() {
  auto layer = std::make_shared<Layer>();
  return layer->init() ? layer : nullptr;
}

Layer::Layer() {
  setContentSize({960, 640});
  setAnchorPoint({0, 0});
}

}  // namespace stage
