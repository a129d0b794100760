#include "gles_window_renderer.h"

#include <SDL_image.h>

#include "sdl/sdl_window.h"
#include "usable_cores.h"

namespace stablestyle::desktop {

GlesWindowRenderer::GlesWindowRenderer(stage::sdl::SdlWindow& window)
    : window_(window),
      gles_(decoder_, {.decodeWorkers = stage::DecodePool::workersFor(usableCores())}) {
  // SDL_image starts its format libraries at the first load of each format; started here, the
  // decode workers only ever find them started.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

void GlesWindowRenderer::renderFrame(const stage::DrawList& list) {
  int width = 0, height = 0;
  window_.drawableSize(width, height);
  gles_.setOutputSize(width, height);
  gles_.renderFrame(list);
  window_.swapBuffers();
}

}  // namespace stablestyle::desktop
