#pragma once
// A full-screen container node: content size of the design area, anchor (0, 0).

#include <memory>

#include "stage/node.h"

namespace stage {

class Layer : public Node {
 public:
  static std::shared_ptr<Layer> create();
  Layer();
};

}  // namespace stage
