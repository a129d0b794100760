// The shot writer, with one writer thread or several: shots handed over one after another while
// the caller goes on are each written whole, as the very file a PNG encoder makes of the same
// pixels; the first submitted that could not be written is named with its line, and the ones
// after it are still written.

#include "shot_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "stage/png_writer.h"
#include "support/temp_dir.h"

namespace stablestyle::desktop {
namespace {

namespace fs = std::filesystem;

// An opaque picture of random flat blocks, and the same pixels as a frame.
stage::Image picture(int width, int height, std::mt19937& random) {
  stage::Image image;
  image.width = width;
  image.height = height;
  const std::uint8_t shade = static_cast<std::uint8_t>(random());
  for (int i = 0; i < width * height; ++i) {
    const std::uint8_t v = static_cast<std::uint8_t>(shade + i / 97 * 13);
    image.rgba.insert(image.rgba.end(), {v, static_cast<std::uint8_t>(v * 3), shade, 255});
  }
  return image;
}

void fill(stage::FramePixels& frame, const stage::Image& image) {
  frame.width = image.width;
  frame.height = image.height;
  frame.xrgb.clear();
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    frame.xrgb.push_back(std::uint32_t{image.rgba[i]} << 16 |
                         std::uint32_t{image.rgba[i + 1]} << 8 | image.rgba[i + 2]);
  }
}

// With two writers or more the small shot 3 fails while the large shot 2 is still being
// encoded: the failure named is still shot 2's, the first submitted.
TEST(ShotWriter, WritesEveryShotWholeAndNamesTheFirstThatFailed) {
  for (const int writers : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(writers) + " writers");
    stagetest::TempDir dir;
    fs::create_directory(dir.file("taken2.png"));  // names taken by folders: those writes fail
    fs::create_directory(dir.file("taken3.png"));
    std::mt19937 random(3);
    const int sizes[][2] = {{960, 640}, {40, 30}, {960, 640}, {3, 7}, {960, 640}, {200, 100}};
    std::vector<std::string> expected;
    ShotWriter writer(writers);
    for (int i = 0; i < 6; ++i) {
      const stage::Image image = picture(sizes[i][0], sizes[i][1], random);
      expected.push_back(stage::encodePng(image));
      fill(writer.frame(), image);
      const bool taken = i == 2 || i == 3;
      writer.submit(dir.file((taken ? "taken" : "shot") + std::to_string(i) + ".png"), 10 + i);
    }
    const std::optional<ShotWriter::Failure> failure = writer.finish();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->line, 12);
    EXPECT_EQ(failure->path, dir.file("taken2.png"));
    EXPECT_NE(failure->reason.find("cannot rename"), std::string::npos) << failure->reason;
    EXPECT_TRUE(writer.failed());
    for (int i : {0, 1, 4, 5}) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(stagetest::readFile(dir.file("shot" + std::to_string(i) + ".png")) ==
                  expected[i]);
    }
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    }
  }
}

}  // namespace
}  // namespace stablestyle::desktop
