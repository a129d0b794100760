// OffscreenRenderer: the software renderer on a surface.

#include "sdl/sdl_offscreen_renderer.h"

namespace stage::sdl {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height,
                                                             std::string& error) {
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
  return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(surface, sdl));
}

OffscreenRenderer::OffscreenRenderer(SDL_Surface* surface, SDL_Renderer* sdl)
    : surface_(surface),
      sdl_(sdl),
      inner_(std::make_unique<SdlRenderer>(
          sdl, SdlRenderer::Options{
                   .design = {960, 640}, .readsBackAfterPresent = true, .smoothScaling = false})) {}

OffscreenRenderer::~OffscreenRenderer() {
  inner_.reset();
  SDL_DestroyRenderer(sdl_);
  SDL_FreeSurface(surface_);
}

}  // namespace stage::sdl
