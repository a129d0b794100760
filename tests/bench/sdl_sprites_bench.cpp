// One drawn frame of 300 sprites on the software renderer (960 x 640 offscreen surface): through
// SdlRenderer from a DrawList, and the same 300 draws issued straight to SDL (colour and alpha
// mod, RenderCopyExF). A third of the sprites are upright, the rest turned; all are scaled and
// tinted, some translucent. Their ratio is what the renderer adds over plain SDL.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "sdl/sdl_offscreen_renderer.h"
#include "sprite_mix.h"
#include "stage/draw_list.h"
#include "stage/texture.h"
#include "support/temp_dir.h"

namespace {

using namespace benchmix;
constexpr int kSprites = 300;

struct Fixture {
  stagetest::TempDir dir;
  std::unique_ptr<stage::sdl::OffscreenRenderer> renderer;
  std::vector<std::shared_ptr<const stage::Texture>> textures;
  std::vector<Sprite> all = sprites(kSprites);

  Fixture() {
    std::string error;
    renderer = stage::sdl::OffscreenRenderer::create(960, 640, error);
    for (int i = 0; i < kPictures; ++i) {
      textures.push_back(std::make_shared<stage::Texture>("badge", writePicture(dir, i),
                                                          stage::Size{kSide, kSide}));
    }
  }
};

void BM_RendererFrame(benchmark::State& state) {
  Fixture f;
  stage::DrawList list;
  for (const Sprite& s : f.all) {
    list.addTextured(f.textures[s.picture], {{0, 0}, {kSide, kSide}}, worldOf(s),
                     {s.tint.r, s.tint.g, s.tint.b, s.alpha});
  }
  f.renderer->renderFrame(list);  // decodes the pictures once
  for (auto _ : state) f.renderer->renderFrame(list);
  state.counters["copies"] = double(f.renderer->renderer().stats().copies);
}
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond);

void BM_StraightSdlFrame(benchmark::State& state) {
  Fixture f;
  SDL_Renderer* r = f.renderer->sdlRenderer();
  std::vector<SDL_Texture*> textures;
  for (const auto& t : f.textures) textures.push_back(IMG_LoadTexture(r, t->path().c_str()));
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Sprite& s : f.all) {
      copyStraight(r, textures[s.picture], s);
    }
    SDL_RenderPresent(r);
  }
  for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
}
BENCHMARK(BM_StraightSdlFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
