// The opaque interior: the blocks of a picture without a translucent pixel, a row of blocks
// at a time, and the largest rectangle of them by the classic stack walk over the heights of
// the columns of opaque blocks ending at each row of blocks.

#include "stage/opaque_interior.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "stage/texture.h"

namespace stage {

namespace {

// The alpha bytes of two RGBA pixels read as one word, in either byte order.
constexpr std::uint64_t kAlphaBytes =
    std::bit_cast<std::uint64_t>(std::array<std::uint8_t, 8>{0, 0, 0, 255, 0, 0, 0, 255});

static_assert(kOpaqueBlock == 4, "a block's row of pixels is two words");

// Whether the `count` pixels from `pixel` are opaque.
bool allOpaque(const std::uint8_t* pixel, int count) {
  std::uint8_t alpha = 255;
  for (int i = 0; i < count; ++i) alpha &= pixel[4 * i + 3];
  return alpha == 255;
}

}  // namespace

OpaqueInteriorFinder::OpaqueInteriorFinder(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
  const auto columns = static_cast<std::size_t>((width_ + kOpaqueBlock - 1) / kOpaqueBlock);
  opaque_.assign(columns, 1);
  heights_.assign(columns, 0);
}

// Every whole block without a branch (the compiler may do several at once), then the part block
// at the right edge.
void OpaqueInteriorFinder::addRow(const std::uint8_t* rgba) {
  if (rows_ >= height_) return;
  const std::size_t whole = static_cast<std::size_t>(width_ / kOpaqueBlock);
  for (std::size_t c = 0; c < whole; ++c) {
    std::uint64_t a, b;
    std::memcpy(&a, rgba + 16 * c, 8);
    std::memcpy(&b, rgba + 16 * c + 8, 8);
    opaque_[c] &= static_cast<std::uint8_t>((a & b & kAlphaBytes) == kAlphaBytes);
  }
  if (whole < opaque_.size()) {
    const int x = static_cast<int>(whole) * kOpaqueBlock;
    opaque_[whole] &= static_cast<std::uint8_t>(allOpaque(rgba + 4 * x, width_ - x));
  }
  ++rows_;
  if (rows_ % kOpaqueBlock == 0 || rows_ == height_) endBlockRow();
}

// The block row [top, rows_) is complete: the largest rectangle of opaque blocks whose lowest
// row it is, from the heights of the columns of opaque blocks ending there.
void OpaqueInteriorFinder::endBlockRow() {
  const int top = (rows_ - 1) / kOpaqueBlock * kOpaqueBlock, bottom = rows_;
  const int columns = static_cast<int>(heights_.size());
  for (int c = 0; c < columns; ++c) heights_[c] = opaque_[c] ? heights_[c] + 1 : 0;
  std::fill(opaque_.begin(), opaque_.end(), std::uint8_t{1});
  stack_.clear();
  for (int c = 0; c <= columns; ++c) {
    const int height = c < columns ? heights_[c] : 0;
    int start = c;
    while (!stack_.empty() && stack_.back().second >= height) {
      const auto [first, blocks] = stack_.back();
      stack_.pop_back();
      start = first;
      if (blocks == 0) continue;
      const int x0 = first * kOpaqueBlock, x1 = std::min(width_, c * kOpaqueBlock);
      const int y0 = top - (blocks - 1) * kOpaqueBlock;
      const std::int64_t area = std::int64_t{x1 - x0} * (bottom - y0);
      if (area > bestArea_) {
        bestArea_ = area;
        best_ = {{float(x0), float(y0)}, {float(x1 - x0), float(bottom - y0)}};
      }
    }
    stack_.emplace_back(start, height);
  }
}

Rect OpaqueInteriorFinder::interior() const { return rows_ == height_ ? best_ : Rect{}; }

Rect findOpaqueInterior(const Image& image) {
  const int w = image.width, h = image.height;
  if (w <= 0 || h <= 0 || image.rgba.size() < std::size_t(w) * std::size_t(h) * 4) return {};
  OpaqueInteriorFinder finder(w, h);
  for (int y = 0; y < h; ++y)
    finder.addRow(image.rgba.data() + std::size_t(y) * std::size_t(w) * 4);
  return finder.interior();
}

void markOpaqueInterior(Image& image) { markOpaqueInterior(image, findOpaqueInterior(image)); }

void markOpaqueInterior(Image& image, const Rect& interior) {
  image.opaqueInterior = interior;
  image.opaque = image.width > 0 && image.height > 0 &&
                 interior == Rect{{0, 0}, {float(image.width), float(image.height)}};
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
