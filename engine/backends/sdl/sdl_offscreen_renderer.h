#pragma once
// A Renderer with real pixels and no window, for headless runs and tests:
//   - SDL's software renderer drawing the design area into a surface of the given size;
//   - everything SdlRenderer draws; the surface is read back directly for captures, and its
//     frames are handed out whole (copyLastFrame) to be written elsewhere.
// Leaves out: presenting anywhere (nothing is shown), GPU acceleration.

#include <SDL.h>

#include <memory>
#include <string>

#include "sdl/sdl_renderer.h"

namespace stage::sdl {

class OffscreenRenderer : public Renderer {
 public:
  // The options of a headless run: nearest-pixel scaling, read back from the surface, pictures
  // decoded only when a frame is drawn (headless runs draw only the frames they capture).
  static SdlRenderer::Options defaultOptions() {
    return {.design = {960, 640},
            .readsBackAfterPresent = true,
            .smoothScaling = false,
            .decodeWorkers = 0};
  }
  // Null, with `error` set, when SDL cannot make the surface or the renderer.
  // `options.readsBackAfterPresent` is always true here.
  static std::unique_ptr<OffscreenRenderer> create(int width, int height, std::string& error,
                                                   SdlRenderer::Options options = defaultOptions());
  ~OffscreenRenderer() override;
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  void renderFrame(const DrawList& list) override { inner_->renderFrame(list); }
  void prepare(const DrawList& list) override { inner_->prepare(list); }
  void prepareTexture(const Texture& texture) override { inner_->prepareTexture(texture); }
  bool uploadDecoded() override { return inner_->uploadDecoded(); }
  bool writeLastFrame(const std::string& path) override { return inner_->writeLastFrame(path); }
  bool copyLastFrame(FramePixels& into) override { return inner_->copyLastFrame(into); }
  bool hasPixels() const override { return true; }

  SdlRenderer& renderer() { return *inner_; }
  SDL_Renderer* sdlRenderer() const { return sdl_; }
  // The drawn pixels (ARGB8888).
  SDL_Surface* surface() const { return surface_; }

 private:
  OffscreenRenderer(SDL_Surface* surface, SDL_Renderer* sdl, SdlRenderer::Options options);
  SDL_Surface* surface_;
  SDL_Renderer* sdl_;
  std::unique_ptr<SdlRenderer> inner_;
};

}  // namespace stage::sdl
