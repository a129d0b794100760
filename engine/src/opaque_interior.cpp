// The opaque interior: the blocks of a picture without a translucent pixel, a row of blocks
// at a time, and the largest rectangle of them by the classic stack walk over the heights of
// the columns of opaque blocks ending at each row.

#include "stage/opaque_interior.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "stage/texture.h"

namespace stage {

namespace {

struct Found {
  std::int64_t area = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

bool allOpaque(const std::uint8_t* pixel, int count) {
  std::uint8_t alpha = 255;
  for (int i = 0; i < count; ++i) alpha &= pixel[4 * i + 3];
  return alpha == 255;
}

// For each block column, whether the block of rows [top, bottom) holds only opaque pixels.
void markOpaqueBlocks(const Image& image, int top, int bottom, std::vector<std::uint8_t>& opaque) {
  std::fill(opaque.begin(), opaque.end(), std::uint8_t{1});
  const std::size_t stride = std::size_t(image.width) * 4;
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* row = image.rgba.data() + stride * std::size_t(y);
    for (std::size_t c = 0; c < opaque.size(); ++c) {
      const int x = static_cast<int>(c) * kOpaqueBlock;
      if (opaque[c]) opaque[c] = allOpaque(row + 4 * x, std::min(kOpaqueBlock, image.width - x));
    }
  }
}

// The largest rectangle of opaque blocks whose lowest row of blocks is [top, bottom), given
// how many opaque blocks each column has ending there.
void largestEndingAt(const std::vector<int>& heights, int top, int bottom, int width,
                     std::vector<std::pair<int, int>>& stack, Found& best) {
  const int columns = static_cast<int>(heights.size());
  stack.clear();
  for (int c = 0; c <= columns; ++c) {
    const int height = c < columns ? heights[c] : 0;
    int start = c;
    while (!stack.empty() && stack.back().second >= height) {
      const auto [first, blocks] = stack.back();
      stack.pop_back();
      start = first;
      if (blocks == 0) continue;
      const int x0 = first * kOpaqueBlock, x1 = std::min(width, c * kOpaqueBlock);
      const int y0 = top - (blocks - 1) * kOpaqueBlock;
      const std::int64_t area = std::int64_t(x1 - x0) * (bottom - y0);
      if (area > best.area) best = {area, x0, y0, x1, bottom};
    }
    stack.emplace_back(start, height);
  }
}

}  // namespace

Rect findOpaqueInterior(const Image& image) {
  const int w = image.width, h = image.height;
  if (w <= 0 || h <= 0 || image.rgba.size() < std::size_t(w) * std::size_t(h) * 4) return {};
  const int columns = (w + kOpaqueBlock - 1) / kOpaqueBlock;
  std::vector<std::uint8_t> opaque(static_cast<std::size_t>(columns));
  std::vector<int> heights(static_cast<std::size_t>(columns), 0);
  std::vector<std::pair<int, int>> stack;
  Found best;
  for (int top = 0; top < h; top += kOpaqueBlock) {
    const int bottom = std::min(h, top + kOpaqueBlock);
    markOpaqueBlocks(image, top, bottom, opaque);
    for (int c = 0; c < columns; ++c) heights[c] = opaque[c] ? heights[c] + 1 : 0;
    largestEndingAt(heights, top, bottom, w, stack, best);
  }
  if (best.area == 0) return {};
  return {{float(best.x0), float(best.y0)}, {float(best.x1 - best.x0), float(best.y1 - best.y0)}};
}

void markOpaqueInterior(Image& image) {
  image.opaqueInterior = findOpaqueInterior(image);
  image.opaque = image.width > 0 && image.height > 0 &&
                 image.opaqueInterior.size == Size{float(image.width), float(image.height)};
}

void markWhollyOpaque(Image& image) {
  image.opaque = true;
  image.opaqueInterior = {{0, 0}, {float(image.width), float(image.height)}};
}

void learnOpaqueInterior(const Texture& texture, const Image& image) {
  if (texture.size() != Size{float(image.width), float(image.height)}) return;
  if (image.opaque) {
    texture.markOpaque();
  } else {
    texture.markOpaqueInterior(image.opaqueInterior);
  }
}

}  // namespace stage
