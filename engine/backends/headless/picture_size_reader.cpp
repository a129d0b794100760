// PictureSizeReader: the pixel size of PNG (IHDR chunk) and JPEG (first SOFn marker) files,
// read from the header bytes. Leaves out: decoding pixels, Exif orientation, other formats.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "headless/headless_platform.h"

namespace stage::headless {

namespace {

constexpr std::streamsize kHeaderBytes = 4096;

std::uint32_t bigEndian(const std::string& b, std::size_t at, std::size_t bytes) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < bytes; ++i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
  return v;
}

std::optional<Size> sizeOf(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return std::nullopt;
  return Size{static_cast<float>(width), static_cast<float>(height)};
}

std::optional<Size> pngSize(const std::string& b) {
  static const std::string signature = "\x89PNG\r\n\x1a\n";
  if (b.size() < 24 || b.compare(0, 8, signature) != 0) return std::nullopt;
  if (b.compare(12, 4, "IHDR") != 0) return std::nullopt;
  return sizeOf(bigEndian(b, 16, 4), bigEndian(b, 20, 4));
}

// Start-of-frame markers carry the size: C0..CF except DHT (C4), JPG (C8) and DAC (CC).
bool isStartOfFrame(std::uint8_t m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

bool hasNoLength(std::uint8_t m) { return m == 0x01 || (m >= 0xD0 && m <= 0xD8); }

std::optional<Size> jpegSize(const std::string& b) {
  if (b.size() < 4 || bigEndian(b, 0, 2) != 0xFFD8) return std::nullopt;
  std::size_t i = 2;
  while (i + 1 < b.size()) {
    if (static_cast<std::uint8_t>(b[i]) != 0xFF) return std::nullopt;
    while (i + 1 < b.size() && static_cast<std::uint8_t>(b[i + 1]) == 0xFF) ++i;  // fill bytes
    if (i + 1 >= b.size()) return std::nullopt;
    const auto marker = static_cast<std::uint8_t>(b[i + 1]);
    i += 2;
    if (hasNoLength(marker)) continue;
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
    if (i + 2 > b.size()) return std::nullopt;
    const std::uint32_t length = bigEndian(b, i, 2);
    if (length < 2 || i + length > b.size()) return std::nullopt;
    if (isStartOfFrame(marker)) {
      if (length < 7) return std::nullopt;
      return sizeOf(bigEndian(b, i + 5, 2), bigEndian(b, i + 3, 2));
    }
    i += length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Size> readPictureSize(const std::string& bytes) {
  if (auto png = pngSize(bytes)) return png;
  return jpegSize(bytes);
}

std::optional<Size> PictureSizeReader::size(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The header is near the start; a JPEG with large metadata before its frame is read whole.
  std::string bytes(kHeaderBytes, '\0');
  in.read(bytes.data(), kHeaderBytes);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (auto size = readPictureSize(bytes); size || !in) return size;
  bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return readPictureSize(bytes);
}

std::optional<Image> PictureSizeReader::decode(const std::string&) { return std::nullopt; }

}  // namespace stage::headless
