// The SDL image decoder: sizes from the file header (a whole file is not decoded for its size,
// a cut one is, and fails), pixels as RGBA with whether any of them is translucent.

#include "sdl/sdl_image_decoder.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/temp_dir.h"

namespace stage::sdl {
namespace {

class SdlImageDecoderTest : public ::testing::Test {
 protected:
  // Saves a w x h picture of `format` whose bytes come from `byte(i)`.
  std::string save(const std::string& name, Uint32 format, int w, int h,
                   const std::function<Uint8(int)>& byte) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    auto* pixels = static_cast<Uint8*>(s->pixels);
    for (int i = 0; i < s->pitch * h; ++i) pixels[i] = byte(i);
    const std::string path = dir.file(name);
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    return path;
  }
  stagetest::TempDir dir;
  SdlImageDecoder decoder;
};

TEST_F(SdlImageDecoderTest, SizesComeFromTheHeaderOfAWholeFile) {
  const std::string path =
      save("p.png", SDL_PIXELFORMAT_RGBA32, 30, 20, [](int i) { return Uint8(i * 7); });
  EXPECT_EQ(decoder.size(path), (Size{30, 20}));
  // The same header and end around pixel data that does not decode: the size alone is read.
  std::string bytes = stagetest::readFile(path);
  const std::size_t idat = bytes.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  for (std::size_t i = idat + 4; i + 12 < bytes.size(); ++i) bytes[i] = 'x';
  stagetest::writeFile(dir.file("scrambled.png"), bytes);
  EXPECT_EQ(decoder.size(dir.file("scrambled.png")), (Size{30, 20}));
  EXPECT_EQ(decoder.decode(dir.file("scrambled.png")), std::nullopt);
  // A file cut short is decoded to tell, and is no picture.
  stagetest::writeFile(dir.file("cut.png"), stagetest::readFile(path).substr(0, 60));
  EXPECT_EQ(decoder.size(dir.file("cut.png")), std::nullopt);
  EXPECT_EQ(decoder.size(dir.file("absent.png")), std::nullopt);
}

TEST_F(SdlImageDecoderTest, PixelsAreRgbaAndKnowWhetherAnyIsTranslucent) {
  struct Case {
    const char* what;
    Uint32 format;
    std::function<Uint8(int)> byte;
    bool opaque;
  } cases[] = {
      {"no alpha channel", SDL_PIXELFORMAT_RGB888, [](int i) { return Uint8(i); }, true},
      {"alpha 255 everywhere", SDL_PIXELFORMAT_RGBA32,
       [](int i) { return i % 4 == 3 ? Uint8(255) : Uint8(i); }, true},
      {"one translucent pixel", SDL_PIXELFORMAT_RGBA32,
       [](int i) { return i % 4 == 3 ? Uint8(i == 43 ? 254 : 255) : Uint8(i); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = save("c.png", c.format, 5, 3, c.byte);
    const auto image = decoder.decode(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    ASSERT_EQ(image->rgba.size(), 5u * 3 * 4);
    EXPECT_EQ(image->opaque, c.opaque);
    if (c.format == SDL_PIXELFORMAT_RGBA32) {
      for (int i = 0; i < 60; ++i) ASSERT_EQ(image->rgba[i], c.byte(i)) << "byte " << i;
    }
  }
}

}  // namespace
}  // namespace stage::sdl
