// NullRenderer: counts frames and the quads of the last one.
// Leaves out: pixels, so captures always fail.

#include "headless/headless_platform.h"
#include "stage/draw_list.h"

namespace stage::headless {

void NullRenderer::renderFrame(const DrawList& list) {
  ++frames;
  lastQuadCount = list.quads().size();
}

bool NullRenderer::writeLastFrame(const std::string&) { return false; }

}  // namespace stage::headless
