// The opaque interior of decoded pixels: the largest rectangle of whole opaque blocks, the
// whole picture when nothing is translucent, nothing when no block is opaque; and what a
// texture learns of it.

#include "stage/opaque_interior.h"

#include <gtest/gtest.h>

#include <functional>

#include "stage/texture.h"

namespace stage {
namespace {

// A picture of `width` x `height` pixels whose alpha at (x, y) from the top left is `alpha`.
Image pictureOf(int width, int height, const std::function<std::uint8_t(int, int)>& alpha) {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 90);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.rgba[(std::size_t(y) * width + x) * 4 + 3] = alpha(x, y);
  }
  return image;
}

TEST(OpaqueInterior, IsTheLargestRectangleOfWholeOpaqueBlocks) {
  static_assert(kOpaqueBlock == 4, "the cases are drawn for blocks of 4 x 4 pixels");
  struct Case {
    const char* what;
    Image image;
    Rect interior;
    bool opaque;
  };
  const auto corner = [](int x, int y) { return (x < 2 || x >= 14) && (y < 2 || y >= 10); };
  const Case cases[] = {
      {"no pixel translucent",
       pictureOf(10, 6, [](int, int) { return 255; }),
       {{0, 0}, {10, 6}},
       true},
      {"translucent corners",
       pictureOf(16, 12, [&](int x, int y) { return corner(x, y) ? 0 : 255; }),
       {{4, 0}, {8, 12}},
       false},
      {"one translucent pixel right of the centre",
       pictureOf(16, 16, [](int x, int y) { return x == 13 && y == 5 ? 254 : 255; }),
       {{0, 0}, {12, 16}},
       false},
      {"a last column and row of part blocks",
       pictureOf(10, 5, [](int x, int y) { return x == 9 && y == 0 ? 0 : 255; }),
       {{0, 0}, {8, 5}},
       false},
      {"every pixel translucent", pictureOf(8, 8, [](int, int) { return 200; }), {}, false},
      {"no pixels", Image{}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image = c.image;
    markOpaqueInterior(image);
    EXPECT_EQ(image.opaqueInterior, c.interior);
    EXPECT_EQ(image.opaque, c.opaque);
  }
}

TEST(OpaqueInterior, ATextureLearnsItFromPixelsOfItsOwnSize) {
  Image image = pictureOf(16, 12, [](int x, int) { return x < 8 ? 255 : 0; });
  markOpaqueInterior(image);
  const Texture same("p.png", "/p.png", {16, 12}), other("q.png", "/q.png", {32, 24});
  learnOpaqueInterior(same, image);
  learnOpaqueInterior(other, image);
  EXPECT_EQ(same.opaqueInterior(), (Rect{{0, 0}, {8, 12}}));
  EXPECT_FALSE(same.isKnownOpaque());
  EXPECT_EQ(other.opaqueInterior(), Rect{}) << "measured against another size";
  Image whole = pictureOf(16, 12, [](int, int) { return 255; });
  markWhollyOpaque(whole);
  learnOpaqueInterior(same, whole);
  EXPECT_TRUE(same.isKnownOpaque());
}

}  // namespace
}  // namespace stage
