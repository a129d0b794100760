// OffscreenRenderer: the software renderer on a surface.

#include "sdl/sdl_offscreen_renderer.h"

namespace stage::sdl {

// The surface and the software renderer pass to the returned object; on a failure after the
// surface is made, it is freed here.
std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height,
                                                             std::string& error,
                                                             SdlRenderer::Options options) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    error = std::string("cannot make a drawing surface: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) {
    error = std::string("cannot make a software renderer: ") + SDL_GetError();
    SDL_FreeSurface(surface);
    return nullptr;
  }
  // Set over whatever the caller passed: with `target` given, SdlRenderer captures straight from
  // this surface.
  options.readsBackAfterPresent = true;
  options.target = surface;
  return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(surface, sdl, options));
}

OffscreenRenderer::OffscreenRenderer(SDL_Surface* surface, SDL_Renderer* sdl,
                                     SdlRenderer::Options options)
    : surface_(surface), sdl_(sdl), inner_(std::make_unique<SdlRenderer>(sdl, options)) {}

OffscreenRenderer::~OffscreenRenderer() {
  // Reset by hand because members are destroyed only after this body, when `sdl_` would already be
  // gone. The surface goes last, as the software renderer draws into it.
  inner_.reset();
  SDL_DestroyRenderer(sdl_);
  SDL_FreeSurface(surface_);
}

}  // namespace stage::sdl
