#include "gles_window_renderer.h"

#include "sdl/sdl_window.h"

namespace stablestyle::desktop {

GlesWindowRenderer::GlesWindowRenderer(stage::sdl::SdlWindow& window)
    : window_(window), gles_(decoder_, {}) {}

void GlesWindowRenderer::renderFrame(const stage::DrawList& list) {
  int width = 0, height = 0;
  window_.drawableSize(width, height);
  gles_.setOutputSize(width, height);
  gles_.renderFrame(list);
  window_.swapBuffers();
}

}  // namespace stablestyle::desktop
