#pragma once
// Quads that cannot show in a frame, dropped from its draw list before any renderer sees it, so
// that every renderer draws only what can be seen:
//   - quads of alpha 0 (nothing shows in any blend mode);
//   - a quad whose box lies inside an opaque upright quad drawn after it: a solid colour or a
//     picture known to be opaque (Texture::isKnownOpaque), at alpha 255, not additive, with a
//     margin of `margin` design points on each side so that rounding to output pixels cannot
//     uncover a pixel of the quad below.
// The rest keep their order. Allocates nothing once the list's scratch has grown.

#include <cstddef>

namespace stage {

class DrawList;

struct HiddenQuads {
  std::size_t invisible = 0;  // alpha 0
  std::size_t covered = 0;    // under an opaque upright quad
};

HiddenQuads cullHiddenQuads(DrawList& list, float margin);

}  // namespace stage
