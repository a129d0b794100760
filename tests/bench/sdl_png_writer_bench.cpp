// Writing a 960 x 640 frame as PNG, the way the SDL renderer writes shots and captures: the
// frame read back as an RGB888 surface. Both rows start from that surface and end with a whole
// file on the same disk.
//   SavePng:      IMG_SavePNG of the surface (libpng, zlib's default level, adaptive filters)
//   WritePngFile: SDL_ConvertPixels to RGBA, then stage::writePngFile (rows unfiltered,
//                 libdeflate level 1, through a temporary file renamed into place)
// The frames are the game screens of docs/screenshots (argument: the screen's index).

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "stage/png_writer.h"
#include "support/temp_dir.h"

namespace {

const char* const kScreens[] = {"main-menu.png",       "selection.png",    "cleaning-start.png",
                                "dressup-dressed.png", "makeup-start.png", "promotion-banner.png"};

// The screen as the renderer reads a frame back: RGB888.
SDL_Surface* frameOf(const std::string& name) {
  SDL_Surface* loaded =
      IMG_Load((std::string(STAGE_SOURCE_DIR) + "/docs/screenshots/" + name).c_str());
  if (loaded == nullptr) return nullptr;
  SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  return frame;
}

void BM_SavePng(benchmark::State& state) {
  SDL_Surface* frame = frameOf(kScreens[state.range(0)]);
  if (frame == nullptr) return state.SkipWithError("no screenshot");
  stagetest::TempDir dir;
  const std::string path = dir.file("shot.png");
  for (auto _ : state) {
    if (IMG_SavePNG(frame, path.c_str()) != 0) state.SkipWithError("IMG_SavePNG failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.SetLabel(kScreens[state.range(0)]);
  SDL_FreeSurface(frame);
}

void BM_WritePngFile(benchmark::State& state) {
  SDL_Surface* frame = frameOf(kScreens[state.range(0)]);
  if (frame == nullptr) return state.SkipWithError("no screenshot");
  stagetest::TempDir dir;
  const std::string path = dir.file("shot.png");
  for (auto _ : state) {
    stage::Image image;
    image.width = frame->w;
    image.height = frame->h;
    image.rgba.resize(static_cast<std::size_t>(frame->w) * static_cast<std::size_t>(frame->h) * 4);
    SDL_ConvertPixels(frame->w, frame->h, frame->format->format, frame->pixels, frame->pitch,
                      SDL_PIXELFORMAT_RGBA32, image.rgba.data(), frame->w * 4);
    if (!stage::writePngFile(path, image)) state.SkipWithError("writePngFile failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.SetLabel(kScreens[state.range(0)]);
  SDL_FreeSurface(frame);
}

BENCHMARK(BM_SavePng)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePngFile)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
