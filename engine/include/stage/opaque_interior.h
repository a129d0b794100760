#pragma once
// The opaque interior of a picture: a large axis-aligned rectangle of it in which every pixel
// has alpha 255, found once when the picture is decoded, so that what lies under it on screen
// can be culled (stage/hidden_quads.h) although the picture's edges or corners are translucent.
//
// One pass over the alpha bytes marks blocks of kOpaqueBlock x kOpaqueBlock pixels in which
// every pixel is opaque (the blocks of the last row and column hold what is left of the
// picture); the largest rectangle of such blocks (by the pixels it holds) is the interior. It
// is exact (never a translucent pixel inside) and at most a block short of the largest
// rectangle on each side. A decoder hands the rows over as it makes them (OpaqueInteriorFinder),
// while they are still in the processor's cache.

#include <cstdint>
#include <utility>
#include <vector>

#include "stage/geometry.h"
#include "stage/ports.h"

namespace stage {

class Texture;

inline constexpr int kOpaqueBlock = 4;

class OpaqueInteriorFinder {
 public:
  OpaqueInteriorFinder(int width, int height);
  // The next row of RGBA pixels, from the top.
  void addRow(const std::uint8_t* rgba);
  // Once every row is in: in pixels from the picture's top left; the whole picture when no
  // pixel is translucent, an empty rectangle (zero size) when no block is opaque.
  Rect interior() const;

 private:
  void endBlockRow();

  int width_, height_, rows_ = 0;
  std::vector<std::uint8_t> opaque_;  // by block column, for the block row being read
  std::vector<int> heights_;          // opaque blocks ending at the last block row, by column
  std::vector<std::pair<int, int>> stack_;
  std::int64_t bestArea_ = 0;
  Rect best_;
};

// The interior of decoded pixels (OpaqueInteriorFinder over every row).
Rect findOpaqueInterior(const Image& image);

// Sets image.opaqueInterior, and image.opaque (no pixel translucent) from it.
void markOpaqueInterior(Image& image);
// Sets image.opaqueInterior from `interior` (found as the rows were made) and image.opaque.
void markOpaqueInterior(Image& image, const Rect& interior);
// For a picture that cannot hold a translucent pixel (no alpha channel): opaque, its interior
// the whole picture, without looking at its pixels.
void markWhollyOpaque(Image& image);

// Tells `texture` the opaque interior of `image`, its decoded pixels (nothing when their size
// is not the texture's, which the interior is measured against).
void learnOpaqueInterior(const Texture& texture, const Image& image);

}  // namespace stage
