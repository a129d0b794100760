// The SDL image decoder reads a picture's header before it decodes: a header that claims a
// picture larger than a texture is not decoded, a cut or foreign file gives no pixels.

#include <gtest/gtest.h>

#include <string>

#include "sdl/sdl_image_decoder.h"
#include "stage/picture_file.h"
#include "support/temp_dir.h"

namespace {

const std::string kPictures = STAGE_FIXTURES_DIR "/pictures/";

std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// The CRC-32 of a PNG chunk (its type and data).
std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}

// 177 bytes: a PNG header claiming 60000 x 60000 and a little zlib data.
std::string hugePngHeader() {
  const std::string ihdr =
      "IHDR" + be32(60000) + be32(60000) + std::string("\x08\x06\x00\x00\x00", 5);
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr));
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
