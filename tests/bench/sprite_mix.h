#pragma once
// The sprite mix of the renderer benchmarks: the game's mix of a third upright, the rest
// turned, all scaled and tinted, a quarter translucent, over three round badge pictures with
// soft alpha edges.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "stage/geometry.h"
#include "support/temp_dir.h"

namespace benchmix {

constexpr int kPictures = 3;
constexpr int kSide = 64;

struct Sprite {
  int picture;
  float x, y, scale, degrees;  // centre in design points, rotation clockwise
  SDL_Color tint;
  Uint8 alpha;
};

inline std::vector<Sprite> sprites(int count) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> x(0, 960), y(0, 640), scale(0.75f, 1.5f), turn(0, 360);
  std::uniform_int_distribution<int> channel(128, 255);
  std::vector<Sprite> out;
  for (int i = 0; i < count; ++i) {
    out.push_back({i % kPictures,
                   x(rng),
                   y(rng),
                   scale(rng),
                   i % 3 == 0 ? 0.0f : turn(rng),
                   {Uint8(channel(rng)), Uint8(channel(rng)), Uint8(channel(rng)), 255},
                   Uint8(i % 4 == 0 ? 180 : 255)});
  }
  return out;
}

// A round badge with soft alpha edges, in one of three colours.
inline std::string writePicture(const stagetest::TempDir& dir, int n) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
  const Uint8 colours[kPictures][3] = {{255, 140, 190}, {120, 200, 255}, {255, 220, 90}};
  for (int py = 0; py < kSide; ++py) {
    for (int px = 0; px < kSide; ++px) {
      const float d = std::hypot(px - kSide / 2 + 0.5f, py - kSide / 2 + 0.5f) / (kSide / 2);
      const auto a = Uint8(std::clamp((1 - d) * 8, 0.0f, 1.0f) * 255);
      const Uint32 v = SDL_MapRGBA(s->format, colours[n][0], colours[n][1], colours[n][2], a);
      std::memcpy(static_cast<Uint8*>(s->pixels) + py * s->pitch + px * 4, &v, 4);
    }
  }
  const std::string path = dir.file("badge" + std::to_string(n) + ".png");
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// Node space (the picture's rectangle) to design space: centre, turn clockwise, scale.
inline stage::Affine worldOf(const Sprite& s) {
  const float a = s.degrees * std::numbers::pi_v<float> / 180, c = std::cos(a), n = std::sin(a);
  const stage::Affine place{c * s.scale, -n * s.scale, n * s.scale, c * s.scale, s.x, s.y};
  return place * stage::Affine::translation(-kSide / 2.0f, -kSide / 2.0f);
}

// The same sprite straight through SDL (design height 640, y down).
inline void copyStraight(SDL_Renderer* r, SDL_Texture* t, const Sprite& s) {
  const float side = kSide * s.scale;
  const SDL_FRect dst{s.x - side / 2, 640 - s.y - side / 2, side, side};
  SDL_SetTextureColorMod(t, s.tint.r, s.tint.g, s.tint.b);
  SDL_SetTextureAlphaMod(t, s.alpha);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_RenderCopyExF(r, t, nullptr, &dst, s.degrees, nullptr, SDL_FLIP_NONE);
}

}  // namespace benchmix
