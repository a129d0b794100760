// The PNG writer: what it writes decodes (through the game's own decoder, libpng inside
// SDL2_image) to exactly the pixels it was given, translucent or not, for made-up pictures and
// every picture of the asset pack; an image it cannot encode writes nothing; a write that fails
// leaves the earlier file as it was and no temporary file behind.

#include "stage/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "sdl/sdl_image_decoder.h"
#include "support/temp_dir.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

Image makeImage(int width, int height, const std::function<std::uint8_t(std::size_t)>& byte) {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = byte(i);
  return image;
}

std::size_t entriesIn(const std::string& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class PngWriterTest : public ::testing::Test {
 protected:
  // Writes `image`, decodes the file and compares every byte.
  void expectRoundTrip(const Image& image) {
    const std::string path = dir.file("round.png");
    ASSERT_TRUE(writePngFile(path, image));
    const std::optional<Image> back = decoder.decode(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, image.width);
    EXPECT_EQ(back->height, image.height);
    ASSERT_EQ(back->rgba.size(), image.rgba.size());
    EXPECT_TRUE(back->rgba == image.rgba) << "the decoded pixels differ";
  }
  stagetest::TempDir dir;
  sdl::SdlImageDecoder decoder;
};

TEST_F(PngWriterTest, DecodesToThePixelsGiven) {
  std::mt19937 random(18);
  const auto noise = [&](std::size_t) { return static_cast<std::uint8_t>(random()); };
  const auto opaqueNoise = [&](std::size_t i) {
    return i % 4 == 3 ? std::uint8_t{255} : static_cast<std::uint8_t>(random());
  };
  struct Case {
    const char* what;
    int width, height;
    std::function<std::uint8_t(std::size_t)> byte;
  } cases[] = {
      {"translucent noise (stored as RGBA)", 97, 61, noise},
      {"opaque noise (stored as RGB)", 960, 640, opaqueNoise},
      {"one translucent byte in an opaque picture", 40, 30,
       [](std::size_t i) { return i == 4 * 40 * 29 + 3 ? std::uint8_t{254} : std::uint8_t{255}; }},
      {"fully transparent", 16, 9, [](std::size_t) { return std::uint8_t{0}; }},
      {"one pixel", 1, 1, [](std::size_t i) { return static_cast<std::uint8_t>(i * 60); }},
      {"one row", 1024, 1, opaqueNoise},
      {"one column", 1, 700, noise},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRoundTrip(makeImage(c.width, c.height, c.byte));
  }
}

TEST_F(PngWriterTest, EveryPictureOfThePackComesBackTheSame) {
  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(STAGE_ASSET_ROOT)) {
    if (entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().string());
    const std::optional<Image> image = decoder.decode(entry.path().string());
    ASSERT_TRUE(image.has_value());
    expectRoundTrip(*image);
    ++pictures;
  }
  EXPECT_GT(pictures, 100) << "the asset pack's pictures were found";
}

// The pixels of `image` (opaque) as 32-bit words 0xXXRRGGBB, `pad` words after each row, the
// top byte of each word set to garbage.
std::vector<std::uint32_t> asXrgb(const Image& image, int pad) {
  std::vector<std::uint32_t> words;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p =
          image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
      words.push_back(0x5A000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
    words.insert(words.end(), static_cast<std::size_t>(pad), 0xFFFFFFFFu);
  }
  return words;
}

// One encoder for pictures one after another, larger and smaller, RGBA and RGB, and frames of
// 32-bit pixels: each file is the very file a fresh encoder makes of the same pixels (nothing of
// an earlier picture is left in a later one), and it decodes back to them.
TEST_F(PngWriterTest, OneEncoderForManyPicturesMakesTheFilesAFreshOneMakes) {
  std::mt19937 random(5);
  const auto noise = [&](std::size_t) { return static_cast<std::uint8_t>(random()); };
  const auto opaqueNoise = [&](std::size_t i) {
    return i % 4 == 3 ? std::uint8_t{255} : static_cast<std::uint8_t>(random() % 4 * 60);
  };
  const Image images[] = {makeImage(960, 640, opaqueNoise), makeImage(31, 7, noise),
                          makeImage(200, 150, opaqueNoise), makeImage(1, 1, noise),
                          makeImage(960, 640, noise),       makeImage(3, 500, opaqueNoise)};
  PngEncoder encoder;
  for (const Image& image : images) {
    SCOPED_TRACE(std::to_string(image.width) + " x " + std::to_string(image.height));
    const std::string fresh = encodePng(image);
    ASSERT_FALSE(fresh.empty());
    EXPECT_TRUE(encoder.encode(image) == fresh);
    bool opaque = true;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) opaque = opaque && image.rgba[i] == 255;
    if (!opaque) continue;  // not a frame
    for (int pad : {0, 3}) {
      const std::vector<std::uint32_t> frame = asXrgb(image, pad);
      const std::size_t pitch = (static_cast<std::size_t>(image.width) + pad) * 4;
      EXPECT_TRUE(encoder.encodeXrgb(frame.data(), image.width, image.height, pitch) == fresh)
          << "a frame of 32-bit pixels, " << pad << " words after each row";
    }
    expectRoundTrip(image);
  }
}

TEST_F(PngWriterTest, AnImageItCannotEncodeWritesNothing) {
  Image mismatched = makeImage(4, 4, [](std::size_t) { return std::uint8_t{9}; });
  mismatched.rgba.pop_back();
  const Image empty;
  const Image* images[] = {&mismatched, &empty};
  for (const Image* image : images) {
    std::string error;
    EXPECT_FALSE(writePngFile(dir.file("bad.png"), *image, error));
    EXPECT_NE(error.find("cannot encode"), std::string::npos) << error;
    EXPECT_EQ(encodePng(*image), "");
  }
  EXPECT_EQ(entriesIn(dir.path()), 0u);
}

TEST_F(PngWriterTest, AFailedWriteLeavesTheEarlierFileAsItWas) {
  const std::string path = dir.file("shot.png");
  const Image first = makeImage(8, 8, [](std::size_t) { return std::uint8_t{200}; });
  ASSERT_TRUE(writePngFile(path, first));
  const std::string before = stagetest::readFile(path);
  // The final name is taken by a folder: the whole temporary file cannot be renamed over it.
  fs::create_directory(dir.file("folder.png"));
  std::string error;
  EXPECT_FALSE(writePngFile(dir.file("folder.png"), first, error));
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
  // A folder that is not there.
  EXPECT_FALSE(writePngFile(dir.file("absent/shot.png"), first, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  EXPECT_EQ(stagetest::readFile(path), before);
  EXPECT_EQ(entriesIn(dir.path()), 2u) << "shot.png and folder.png, no temporary file";
}

}  // namespace
}  // namespace stage
