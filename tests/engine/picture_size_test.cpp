// Picture sizes from PNG and JPEG headers: real encoder output, hand-built marker layouts
// that trip naive readers, and inputs that must give nothing.

#include <gtest/gtest.h>

#include "headless/headless_platform.h"
#include "support/temp_dir.h"

namespace {

using stage::Size;
using stage::headless::readPictureSize;

// High byte first, as both formats store their numbers: 513 is 0x0201 and gives 02 01. Two bytes
// hold at most 65535, so larger sizes have to go through be32.
std::string be16(int v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }

// Splits at bit 16 and lets be16 order each half: 70000 is 0x00011170 and gives 00 01 11 70.
std::string be32(std::uint32_t v) { return be16(static_cast<int>(v >> 16)) + be16(v & 0xFFFF); }

// Signature, then one IHDR chunk: length 13, type, width, height, five more header bytes and four
// zero bytes where the checksum goes. The checksum is not computed, so the cases that expect a
// size also need a reader that does not verify it.
std::string png(std::uint32_t w, std::uint32_t h) {
  // The explicit count matters for the later string of five bytes, which contains zeros: built
  // from a bare literal it would end at the first zero and shorten the chunk.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
         std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
}

// A marker segment: FF, the marker, a length that counts itself, the payload.
std::string segment(int marker, const std::string& payload) {
  // The length covers its own two bytes but not the two marker bytes: a payload of 14 gives a
  // length of 16 and a segment of 18 bytes.
  return std::string{'\xFF', static_cast<char>(marker)} +
         be16(static_cast<int>(payload.size()) + 2) + payload;
}

// Height is written before width, as JPEG has it, while the parameters take width first. The
// asymmetric sizes in the table, such as 41 by 17, expose a reader that swaps them.
std::string frame(int marker, int w, int h) {
  return segment(marker,
                 std::string("\x08", 1) + be16(h) + be16(w) + std::string("\x01\x01\x11\x00", 4));
}

const std::string soi("\xFF\xD8", 2);
const std::string app0 = segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
// A reader that searches for the next 0xFF instead of skipping by length would land inside this
// payload.
const std::string exif = segment(0xE1, "Exif" + std::string(3000, '\xFF'));  // 0xFF bytes inside
const std::string dqt = segment(0xDB, std::string(65, '\x01'));
// C4 lies in the range C0 to CF where the frame markers are. A reader that accepts the whole range
// would take the 02 bytes for a frame and report 514 by 514 (0x0202).
const std::string dht = segment(0xC4, std::string(29, '\x02'));  // C4 is not a frame marker
const std::string sos = segment(0xDA, std::string(10, '\0')) + "\x12\x34";

// One row of the table: an empty expected value means the reader must return nothing, and the
// label goes into the failure message.
struct Case {
  const char* what;
  std::string bytes;
  std::optional<Size> expected;
};

class PictureSize : public ::testing::TestWithParam<Case> {};

TEST_P(PictureSize, ReadsTheHeader) {
  const Case& c = GetParam();
  const auto got = readPictureSize(c.bytes);
  // Presence is compared first and fatally, so both optionals are known to hold a value when they
  // are dereferenced below.
  ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
  if (got) {
    EXPECT_EQ(*got, *c.expected) << c.what;
  }
}

// The truncation case cuts this after 2 + 18 + 69 + 6 = 95 bytes: the last six are the frame
// marker, its length, the precision and one byte of the height.
const std::string baseline = soi + app0 + dqt + frame(0xC0, 41, 17) + dht + sos;
// Cut to 20 bytes, this keeps the signature (8), chunk length (4), type (4) and width (4), so the
// height is gone.
const std::string pngBytes = png(37, 23);

// FF 01 has no length field: a reader that expects one would swallow the frame marker after it.
// The exif segment declares 3006 bytes but stops at 100 in its truncated case, and a declared
// length of 1 cannot even cover the length field. In the image data case a valid 3 by 3 frame
// follows the scan and must still be ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureSize,
    ::testing::Values(
        Case{"png", pngBytes, Size{37, 23}}, Case{"png wide", png(70000, 1), Size{70000, 1}},
        Case{"jpeg baseline", baseline, Size{41, 17}},
        Case{"jpeg progressive after exif and tables",
             soi + exif + dqt + dht + frame(0xC2, 300, 513) + sos, Size{300, 513}},
        Case{"jpeg fill bytes before a marker",
             soi + std::string("\xFF\xFF\xFF", 3) + frame(0xC1, 8, 9) + sos, Size{8, 9}},
        Case{"jpeg restart-free standalone marker",
             soi + std::string("\xFF\x01", 2) + frame(0xC0, 5, 6), Size{5, 6}},
        Case{"png truncated in IHDR", pngBytes.substr(0, 20), std::nullopt},
        Case{"png with another first chunk",
             std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IDAT" + be32(5) + be32(5),
             std::nullopt},
        Case{"png of zero width", png(0, 4), std::nullopt},
        Case{"jpeg truncated inside the frame header",
             baseline.substr(0, soi.size() + app0.size() + dqt.size() + 6), std::nullopt},
        Case{"jpeg truncated inside a segment", (soi + exif).substr(0, 100), std::nullopt},
        Case{"jpeg image data before any frame", soi + app0 + sos + frame(0xC0, 3, 3),
             std::nullopt},
        Case{"jpeg end of image before any frame", soi + app0 + "\xFF\xD9", std::nullopt},
        Case{"jpeg segment length below two", soi + std::string("\xFF\xE0\x00\x01", 4),
             std::nullopt},
        Case{"jpeg of zero height (DNL)", soi + frame(0xC0, 10, 0) + sos, std::nullopt},
        Case{"jpeg junk where a marker belongs", soi + "junk" + frame(0xC0, 1, 1), std::nullopt},
        Case{"garbage", "GIF89a not a picture at all", std::nullopt},
        Case{"empty", "", std::nullopt}));

TEST(PictureSizeReader, ReadsFilesWrittenByRealEncoders) {
  const std::string dir = STAGE_FIXTURES_DIR "/pictures/";
  const std::pair<const char*, Size> files[] = {
      {"size-37x23.png", {37, 23}},
      {"size-640x2.png", {640, 2}},
      {"size-41x17-baseline.jpg", {41, 17}},
      {"size-300x513-progressive.jpg", {300, 513}},
  };
  // One reader serves all the files, so a result carried over from the previous picture would show
  // as a wrong size.
  stage::headless::PictureSizeReader reader;
  for (const auto& [name, size] : files) {
    const auto got = reader.size(dir + name);
    ASSERT_TRUE(got.has_value()) << name;
    EXPECT_EQ(*got, size) << name;
    EXPECT_FALSE(reader.decode(dir + name).has_value()) << "the size reader decodes no pixels";
  }
}

TEST(PictureSizeReader, MissingAndTruncatedFilesGiveNothing) {
  stagetest::TempDir dir;
  const std::string real =
      stagetest::readFile(STAGE_FIXTURES_DIR "/pictures/size-41x17-baseline.jpg");
  // The whole file gives 41 by 17 in the test above, so it is the cut to 30 bytes that makes this
  // one fail.
  stagetest::writeFile(dir.file("cut.jpg"), real.substr(0, 30));
  stage::headless::PictureSizeReader reader;
  EXPECT_FALSE(reader.size(dir.file("cut.jpg")).has_value());
  EXPECT_FALSE(reader.size(dir.file("absent.png")).has_value());
  EXPECT_FALSE(reader.size(dir.path()).has_value()) << "a directory is not a picture";
}

}  // namespace
