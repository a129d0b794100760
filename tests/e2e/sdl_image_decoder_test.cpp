// The SDL image decoder: sizes from the file header (a whole file is not decoded for its size,
// a cut one is, and fails; one whose header claims more than a texture takes is not decoded at
// all), pixels as RGBA with whether any of them is translucent.

#include "sdl/sdl_image_decoder.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>

#include "stage/picture_file.h"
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

const std::string kPictures = STAGE_FIXTURES_DIR "/pictures/";

std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// 177 bytes: a PNG header claiming 60000 x 60000 and a little zlib data.
std::string hugePngHeader() {
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(60000) +
                    be32(60000) + std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
  return png + be32(144) + "IDAT" + std::string(144, '\0') + be32(0);
}

TEST(SdlImageDecoder, AHugeHeaderIsNotDecoded) {
  stagetest::TempDir dir;
  const std::string path = dir.file("huge.png");
  stagetest::writeFile(path, hugePngHeader());
  stage::sdl::SdlImageDecoder decoder;
  const auto size = decoder.size(path);
  ASSERT_TRUE(size.has_value()) << "the header's size, for the caller to refuse";
  EXPECT_EQ(*size, (stage::Size{60000, 60000}));
  EXPECT_FALSE(stage::fitsInATexture(*size));
  EXPECT_FALSE(decoder.decode(path).has_value());
}

TEST(SdlImageDecoder, DecodesAPictureThatFitsAndNothingOfACutOrForeignFile) {
  stagetest::TempDir dir;
  stage::sdl::SdlImageDecoder decoder;
  const std::string whole = kPictures + "size-37x23.png";
  EXPECT_EQ(decoder.size(whole), (stage::Size{37, 23}));
  const auto image = decoder.decode(whole);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->rgba.size(), 37u * 23u * 4u);

  const std::string bytes = stagetest::readFile(whole);
  stagetest::writeFile(dir.file("cut.png"), bytes.substr(0, bytes.size() / 2));
  stagetest::writeFile(dir.file("page.png"), "<html><body>moved</body></html>");
  EXPECT_FALSE(decoder.size(dir.file("page.png")).has_value());
  for (const char* name : {"cut.png", "page.png"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(decoder.decode(dir.file(name)).has_value());
  }
}

}  // namespace
}  // namespace stage::sdl
