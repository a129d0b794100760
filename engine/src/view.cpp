// The view's design resolution and the window-to-design mapping of exact fit.

#include "stage/view.h"

namespace stage {

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  design_ = {width, height};
  policy_ = policy;
}

// Exact fit: each axis is stretched on its own; window rows grow downwards.
Vec2 View::windowToDesign(Vec2 pixel) const {
  const float sx = frame_.width > 0 ? design_.width / frame_.width : 1;
  const float sy = frame_.height > 0 ? design_.height / frame_.height : 1;
  return {pixel.x * sx, design_.height - pixel.y * sy};
}

}  // namespace stage
