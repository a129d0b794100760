#include "png/png_file_decoder.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "headless/headless_platform.h"
#include "png/png_decoder.h"
#include "stage/picture_file.h"

namespace stage::png {

std::optional<Image> decodePngFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  Image image;
  if (decodePng(bytes.data(), bytes.size(), image) != PngResult::decoded) return std::nullopt;
  return image;
}

std::optional<Size> PngFileDecoder::size(const std::string& path) {
  return headless::PictureSizeReader().size(path);
}

std::optional<Image> PngFileDecoder::decode(const std::string& path) {
  // A header can claim any size: nothing larger than a texture is decoded.
  const auto header = size(path);
  if (!header || !fitsInATexture(*header)) return std::nullopt;
  return decodePngFile(path);
}

}  // namespace stage::png
