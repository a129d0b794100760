#include "png/png_file_decoder.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "headless/headless_platform.h"
#include "png/png_decoder.h"
#include "stage/picture_file.h"

namespace stage::png {

namespace {

// The whole file, read at once into a buffer of its size; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<Image> decodePngFile(const std::string& path) {
  const auto bytes = readFile(path);
  if (!bytes) return std::nullopt;
  Image image;
  if (decodePng(bytes->data(), bytes->size(), image) != PngResult::decoded) return std::nullopt;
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
