#include "png/png_file_decoder.h"

#include "headless/headless_platform.h"
#include "png/png_decoder.h"
#include "stage/whole_file.h"

namespace stage::png {

std::optional<Image> decodePngFile(const std::string& path) {
  const auto bytes = readWholeFile(path);
  if (!bytes) return std::nullopt;
  Image image;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  if (decodePng(data, bytes->size(), image) != PngResult::decoded) return std::nullopt;
  return image;
}

std::optional<Size> PngFileDecoder::size(const std::string& path) {
  return headless::PictureSizeReader().size(path);
}

// The libdeflate decoder refuses a size that does not fit in a texture from the header, before
// anything is inflated, so no separate header check comes first.
std::optional<Image> PngFileDecoder::decode(const std::string& path) { return decodePngFile(path); }

}  // namespace stage::png
