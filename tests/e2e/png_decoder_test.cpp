// The libdeflate PNG decoder: every picture of the asset pack decodes to the very pixels (and
// the same opacity and opaque interior, holding only opaque pixels) that SDL2_image gives, also
// through the file decoder that a build without SDL2_image (the phone's) draws with, and every
// file it does not take exactly as the format says is left to SDL2_image, so that such files
// behave as before.

#include "png/png_decoder.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <filesystem>
#include <string>
#include <vector>

#include "png/png_file_decoder.h"
#include "sdl/sdl_image_decoder.h"
#include "support/temp_dir.h"

namespace stage::png {
namespace {

std::vector<std::string> packPictures() {
  std::vector<std::string> paths;
  for (const auto& e : std::filesystem::recursive_directory_iterator(STAGE_ASSET_ROOT)) {
    if (e.is_regular_file() && e.path().extension() == ".png") paths.push_back(e.path());
  }
  return paths;
}

// Whether every pixel of `image` inside `r` (pixels from the top left) has alpha 255.
bool onlyOpaqueInside(const Image& image, const Rect& r) {
  for (int y = int(r.minY()); y < int(r.maxY()); ++y) {
    for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
      if (image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3] != 255) {
        return false;
      }
    }
  }
  return true;
}

TEST(PngDecoder, EveryPictureOfThePackDecodesAsSdlImageDecodesIt) {
  const auto paths = packPictures();
  ASSERT_GT(paths.size(), 100u) << "the asset pack is built";
  int taken = 0, withoutInterior = 0;
  for (const auto& path : paths) {
    const auto fast = PngFileDecoder().decode(path);
    EXPECT_TRUE(fast) << path << ": left to a general decoder";
    if (!fast) continue;
    ++taken;
    const auto reference = sdl::SdlImageDecoder(sdl::SdlImageDecoder::Png::sdlImage).decode(path);
    ASSERT_TRUE(reference) << path;
    EXPECT_EQ(fast->width, reference->width) << path;
    EXPECT_EQ(fast->height, reference->height) << path;
    EXPECT_EQ(fast->opaque, reference->opaque) << path;
    EXPECT_EQ(fast->opaqueInterior, reference->opaqueInterior) << path;
    EXPECT_TRUE(onlyOpaqueInside(*fast, fast->opaqueInterior)) << path;
    if (!fast->opaqueInterior.size.width) ++withoutInterior;
    EXPECT_TRUE(fast->rgba == reference->rgba) << path << ": other pixels";
  }
  EXPECT_EQ(taken, static_cast<int>(paths.size()));
  EXPECT_LT(withoutInterior, taken / 2) << "most pictures have an opaque interior";
}

std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string chunk(const std::string& type, const std::string& body) {
  const std::string typed = type + body;
  return be32(static_cast<std::uint32_t>(body.size())) + typed +
         be32(libdeflate_crc32(0, typed.data(), typed.size()));
}

std::string zlib(const std::string& raw) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(6);
  std::string out(libdeflate_zlib_compress_bound(c, raw.size()), '\0');
  out.resize(libdeflate_zlib_compress(c, raw.data(), raw.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

std::string ihdr(std::uint32_t w, std::uint32_t h, int depth, int colour, int interlace = 0) {
  return chunk("IHDR", be32(w) + be32(h) +
                           std::string{static_cast<char>(depth), static_cast<char>(colour), 0, 0,
                                       static_cast<char>(interlace)});
}

// A 2 x 2 RGB picture, each row with its own filter, sub (1) and Paeth (4).
std::string rows() {
  return std::string("\x01\x0a\x14\x1e\x05\x05\x05", 7) +
         std::string("\x04\x01\x02\x03\x01\x01\x01", 7);
}

PngResult decodeText(const std::string& file, Image& image) {
  return decodePng(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), image);
}

TEST(PngDecoder, UnfiltersEachRowAndExpandsToRgba) {
  Image image;
  ASSERT_EQ(
      decodeText(kSignature + ihdr(2, 2, 8, 2) + chunk("IDAT", zlib(rows())) + chunk("IEND", ""),
                 image),
      PngResult::decoded);
  EXPECT_EQ(image.width, 2);
  EXPECT_TRUE(image.opaque);
  // Row 0 (sub): (10,20,30), then + the left pixel: (15,25,35). Row 1 (Paeth): the pixel above
  // is nearest the prediction for both, (10,20,30) + (1,2,3) and (15,25,35) + (1,1,1).
  const std::vector<std::uint8_t> want = {10, 20, 30, 255, 15, 25, 35, 255,
                                          11, 22, 33, 255, 16, 26, 36, 255};
  EXPECT_EQ(image.rgba, want);
}

TEST(PngDecoder, LeavesToTheGeneralDecoderWhatItDoesNotTakeExactly) {
  const std::string data = chunk("IDAT", zlib(rows()));
  const std::string end = chunk("IEND", "");
  std::string badCrc = kSignature + ihdr(2, 2, 8, 2) + data + end;
  badCrc[kSignature.size() + 20] ^= 1;
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"not a PNG", "GIF89a" + std::string(40, '\0')},
      {"a bad CRC", badCrc},
      {"16 bits a channel", kSignature + ihdr(2, 2, 16, 2) + data + end},
      {"interlaced", kSignature + ihdr(2, 2, 8, 2, 1) + data + end},
      {"a tRNS chunk",
       kSignature + ihdr(2, 2, 8, 2) + chunk("tRNS", std::string(6, '\0')) + data + end},
      {"a palette picture without PLTE",
       kSignature + ihdr(2, 2, 8, 3) + chunk("IDAT", zlib(std::string(6, '\0'))) + end},
      {"too little image data", kSignature + ihdr(2, 3, 8, 2) + data + end},
      {"too much image data", kSignature + ihdr(2, 1, 8, 2) + data + end},
      {"an unknown filter", kSignature + ihdr(2, 1, 8, 2) +
                                chunk("IDAT", zlib(std::string("\x07\0\0\0\0\0\0", 7))) + end},
      {"no IEND", kSignature + ihdr(2, 2, 8, 2) + data},
      {"a chunk running past the end", kSignature + ihdr(2, 2, 8, 2) + data.substr(0, 10)},
      {"an unknown critical chunk", kSignature + ihdr(2, 2, 8, 2) + chunk("ABCD", "") + data + end},
      {"a side over the texture limit", kSignature + ihdr(4097, 1, 8, 2) + data + end},
  };
  for (const Case& c : cases) {
    Image image;
    EXPECT_EQ(decodeText(c.file, image), PngResult::other) << c.what;
  }
  // An ancillary chunk it does not know is skipped.
  Image image;
  EXPECT_EQ(decodeText(kSignature + ihdr(2, 2, 8, 2) + chunk("tEXt", "a\0b") + data + end, image),
            PngResult::decoded);
}

// Without SDL2_image nothing else decodes: what libdeflate leaves is no picture, and a header
// over the texture limit is refused before the file is read whole.
TEST(PngFileDecoder, GivesNoPixelsOfAFileItDoesNotTake) {
  const stagetest::TempDir dir;
  const std::string data = chunk("IDAT", zlib(rows()));
  const std::string whole = kSignature + ihdr(2, 2, 8, 2) + data + chunk("IEND", "");
  struct Case {
    const char* what;
    std::string file;
    bool decoded;
  } cases[] = {
      {"a whole PNG", whole, true},
      {"a cut PNG", whole.substr(0, whole.size() - 6), false},
      {"interlaced", kSignature + ihdr(2, 2, 8, 2, 1) + data + chunk("IEND", ""), false},
      {"a JPEG", std::string("\xff\xd8\xff\xe0", 4) + std::string(60, '\0'), false},
      {"a side over the texture limit", kSignature + ihdr(4097, 1, 8, 2) + data + chunk("IEND", ""),
       false},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file("picture.png");
    stagetest::writeFile(path, c.file);
    EXPECT_EQ(PngFileDecoder().decode(path).has_value(), c.decoded) << c.what;
  }
  EXPECT_FALSE(PngFileDecoder().decode(dir.file("none.png"))) << "a missing file";
}

}  // namespace
}  // namespace stage::png
