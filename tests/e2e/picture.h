#pragma once
// A PNG written by the program (a screenshot or a capture), read with SDL2_image, with the few
// measures the end-to-end tests compare pictures by.

#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace stagetest {

struct Picture {
  SDL_Surface* s = nullptr;
  explicit Picture(const std::string& path) : s(IMG_Load(path.c_str())) {}
  ~Picture() { SDL_FreeSurface(s); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // The colour of pixel (x, y), rows from the top.
  std::array<int, 3> at(int x, int y) const {
    Uint32 v = 0;
    std::memcpy(&v,
                static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
  }
  // The colour at design point (x, y) of a 960 x 640 picture (origin bottom left).
  std::array<int, 3> atPoint(int x, int y) const { return at(x, 640 - y); }
  // Distinct colours over a grid of samples.
  std::size_t variety() const {
    std::set<std::array<int, 3>> seen;
    for (int y = 0; y < s->h; y += 8) {
      for (int x = 0; x < s->w; x += 8) seen.insert(at(x, y));
    }
    return seen.size();
  }
  // Mean channel difference to `o` over the box around design point (x, y).
  double differenceAround(const Picture& o, int x, int y, int half) const {
    double sum = 0;
    int n = 0;
    for (int py = 640 - y - half; py < 640 - y + half; ++py) {
      for (int px = x - half; px < x + half; ++px, ++n) {
        const auto a = at(px, py), b = o.at(px, py);
        for (int c = 0; c < 3; ++c) sum += std::abs(a[c] - b[c]);
      }
    }
    return sum / (3.0 * n);
  }
};

}  // namespace stagetest
