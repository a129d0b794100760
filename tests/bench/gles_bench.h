#pragma once
// The GL ES renderer's figures of the performance suite (perf_suite gles-sprites, and the
// "gles" kind of game-frame): the phone's renderer in an OpenGL ES 2 window of the desktop
// program (GlesWindowRenderer), under the same Xvfb as the "opengl" figures, so each is
// measured beside the SDL renderer on SDL's OpenGL driver drawing the same list in the same
// run. Both present every frame and wait for no vertical sync.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sdl/sdl_window.h"
#include "sprite_mix.h"
#include "stage/draw_list.h"
#include "stage/texture.h"
#include "support/temp_dir.h"

#if defined(STABLESTYLE_DESKTOP_GLES)
#include "gles_window_renderer.h"
#endif

namespace glesbench {

// An OpenGL ES 2 window for the GL ES figures; null with `error` set when there is none.
inline std::unique_ptr<stage::sdl::SdlWindow> openWindow(std::string& error) {
  auto window = stage::sdl::SdlWindow::open("perf", 960, 640, error,
                                            stage::sdl::SdlWindow::Graphics::glesContext);
  if (window) SDL_GL_SetSwapInterval(0);
  return window;
}

// ms a drawn frame of the sprite mix of `count` sprites, drawn by the GL ES renderer: the same
// draw list as `perf_suite sprites opengl ours COUNT FRAMES` hands the SDL renderer.
inline int sprites(int count, int frames) {
#if !defined(STABLESTYLE_DESKTOP_GLES)
  (void)count, (void)frames;
  std::fprintf(stderr, "perf_suite: built without the GL ES renderer\n");
  return 2;
#else
  std::string error;
  auto window = openWindow(error);
  if (!window) {
    std::fprintf(stderr, "perf_suite: no GL ES window: %s\n", error.c_str());
    return 2;
  }
  stagetest::TempDir dir;
  std::vector<std::shared_ptr<const stage::Texture> > textures;
  for (int i = 0; i < benchmix::kPictures; ++i) {
    textures.push_back(std::make_shared<stage::Texture>(
        "badge", benchmix::writePicture(dir, i), stage::Size{benchmix::kSide, benchmix::kSide}));
  }
  stage::DrawList list;
  for (const auto& s : benchmix::sprites(count)) {
    list.addTextured(textures[s.picture], {{0, 0}, {benchmix::kSide, benchmix::kSide}},
                     benchmix::worldOf(s), {s.tint.r, s.tint.g, s.tint.b, s.alpha});
  }
  stablestyle::desktop::GlesWindowRenderer renderer(*window);
  for (int i = 0; i < 5; ++i) renderer.renderFrame(list);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) renderer.renderFrame(list);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  std::printf("%.6f\n", spent.count() / frames);
  return 0;
#endif
}

}  // namespace glesbench
