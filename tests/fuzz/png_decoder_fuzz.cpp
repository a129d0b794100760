// Feeds arbitrary files to the libdeflate PNG decoder (downloaded promotion pictures reach it).
// A file it takes must give exactly width x height RGBA pixels within the texture limit, and
// whether it is opaque must agree with its alpha bytes, and its opaque interior must lie inside
// it and hold only opaque pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "png/png_decoder.h"
#include "stage/picture_file.h"

namespace {

void check(bool promise) {
  if (!promise) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  stage::Image image;
  if (stage::png::decodePng(data, size, image) != stage::png::PngResult::decoded) return 0;
  check(image.width > 0 && image.height > 0);
  check(image.width <= stage::kMaxPictureSide && image.height <= stage::kMaxPictureSide);
  check(image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4);
  bool opaque = true;
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) opaque = opaque && image.rgba[i] == 255;
  check(!image.opaque || opaque);
  const stage::Rect& in = image.opaqueInterior;
  check(in.minX() >= 0 && in.minY() >= 0 && in.maxX() <= image.width && in.maxY() <= image.height);
  for (int y = int(in.minY()); y < int(in.maxY()); ++y) {
    for (int x = int(in.minX()); x < int(in.maxX()); ++x) {
      check(image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3] ==
            255);
    }
  }
  return 0;
}
