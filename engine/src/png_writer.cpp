// PNG encoding of RGBA pixels: signature, IHDR, one IDAT of unfiltered rows deflated by
// libdeflate straight into the file's buffer, IEND; chunk checksums by libdeflate's CRC-32.

#include "stage/png_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "stage/whole_file.h"

namespace stage {

namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kColourRgb = 2;
constexpr std::uint8_t kColourRgba = 6;
constexpr std::uint8_t kFilterNone = 0;
constexpr int kFastestLevel = 1;
constexpr std::size_t kHeaderChunk = 4 + 4 + 13 + 4;                      // length, type, data, CRC
constexpr std::size_t kDataStart = kSignature.size() + kHeaderChunk + 8;  // IDAT's data
constexpr std::size_t kEndChunk = 12;

void putBigEndian(char* at, std::uint32_t value) {
  at[0] = static_cast<char>(value >> 24);
  at[1] = static_cast<char>(value >> 16);
  at[2] = static_cast<char>(value >> 8);
  at[3] = static_cast<char>(value);
}

// A chunk of `length` bytes of data at `at` (its length field), its type written here; the
// CRC-32 of type and data goes behind the data.
void closeChunk(char* at, const char (&type)[5], std::size_t length) {
  putBigEndian(at, static_cast<std::uint32_t>(length));
  std::memcpy(at + 4, type, 4);
  const std::uint32_t crc = libdeflate_crc32(0, at + 4, length + 4);
  putBigEndian(at + 8 + length, crc);
}

bool everyPixelOpaque(const Image& image) {
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
    if (image.rgba[i] != 255) return false;
  }
  return true;
}

bool hasPixels(const Image& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() ==
             static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

// Room for `bytes` in `buffer`, which only ever grows (new bytes would be zeroed each time).
std::uint8_t* roomFor(std::vector<std::uint8_t>& buffer, std::size_t bytes) {
  if (buffer.size() < bytes) buffer.resize(bytes);
  return buffer.data();
}

}  // namespace

void PngEncoder::CompressorFree::operator()(libdeflate_compressor* c) const {
  libdeflate_free_compressor(c);
}

PngEncoder::PngEncoder() = default;

PngEncoder::~PngEncoder() = default;

// Each row behind its filter byte (none), with 4 bytes a pixel, or 3 (the alpha dropped).
std::string_view PngEncoder::encode(const Image& image) {
  if (!hasPixels(image)) return {};
  const bool opaque = everyPixelOpaque(image);
  const auto width = static_cast<std::size_t>(image.width);
  const std::size_t channels = opaque ? 3 : 4;
  const std::size_t rowBytes = 1 + width * channels;
  std::uint8_t* to = roomFor(rows_, rowBytes * static_cast<std::size_t>(image.height));
  const std::uint8_t* from = image.rgba.data();
  for (int y = 0; y < image.height; ++y) {
    *to++ = kFilterNone;
    if (!opaque) {
      to = std::copy_n(from, width * 4, to);
      from += width * 4;
      continue;
    }
    for (std::size_t x = 0; x < width; ++x, from += 4) {
      *to++ = from[0];
      *to++ = from[1];
      *to++ = from[2];
    }
  }
  return finish(image.width, image.height, opaque ? kColourRgb : kColourRgba);
}

std::string_view PngEncoder::encodeXrgb(const std::uint32_t* pixels, int width, int height,
                                        std::size_t pitch) {
  if (width <= 0 || height <= 0 || !pixels) return {};
  const auto w = static_cast<std::size_t>(width);
  std::uint8_t* to = roomFor(rows_, (1 + w * 3) * static_cast<std::size_t>(height));
  const auto* row = reinterpret_cast<const std::uint8_t*>(pixels);
  for (int y = 0; y < height; ++y, row += pitch) {
    *to++ = kFilterNone;
    const auto* from = reinterpret_cast<const std::uint32_t*>(row);
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint32_t p = from[x];
      *to++ = static_cast<std::uint8_t>(p >> 16);
      *to++ = static_cast<std::uint8_t>(p >> 8);
      *to++ = static_cast<std::uint8_t>(p);
    }
  }
  return finish(width, height, kColourRgb);
}

// The file around the rows of `rows_`: signature, header, the rows deflated, end.
std::string_view PngEncoder::finish(int width, int height, std::uint8_t colourType) {
  // Made at the first picture: a renderer that never writes one does not hold it.
  if (!compressor_) compressor_.reset(libdeflate_alloc_compressor(kFastestLevel));
  if (!compressor_) return {};
  const std::size_t channels = colourType == kColourRgb ? 3 : 4;
  const std::size_t rowsSize =
      (1 + static_cast<std::size_t>(width) * channels) * static_cast<std::size_t>(height);
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor_.get(), rowsSize);
  if (png_.size() < kDataStart + bound + 4 + kEndChunk)
    png_.resize(kDataStart + bound + 4 + kEndChunk);
  char* out = png_.data();
  std::memcpy(out, kSignature.data(), kSignature.size());
  char* header = out + kSignature.size();
  putBigEndian(header + 8, static_cast<std::uint32_t>(width));
  putBigEndian(header + 12, static_cast<std::uint32_t>(height));
  header[16] = 8;  // bits a channel
  header[17] = static_cast<char>(colourType);
  header[18] = header[19] = header[20] = 0;  // deflate, adaptive filtering, no interlace
  closeChunk(header, "IHDR", 13);
  const std::size_t deflated =
      libdeflate_zlib_compress(compressor_.get(), rows_.data(), rowsSize, out + kDataStart, bound);
  if (deflated == 0) return {};
  closeChunk(out + kDataStart - 8, "IDAT", deflated);
  char* end = out + kDataStart + deflated + 4;
  closeChunk(end, "IEND", 0);
  return {out, static_cast<std::size_t>(end + kEndChunk - out)};
}

std::string encodePng(const Image& image) { return std::string(PngEncoder().encode(image)); }

bool writeEncodedPng(const std::string& path, std::string_view png, int width, int height,
                     std::string& error) {
  if (png.empty()) {
    error = "cannot encode a picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels";
    return false;
  }
  return writeFileWhole(path, png, error);
}

bool writePngFile(const std::string& path, const Image& image, std::string& error) {
  PngEncoder encoder;
  return writeEncodedPng(path, encoder.encode(image), image.width, image.height, error);
}

bool writePngFile(const std::string& path, const Image& image) {
  std::string error;
  return writePngFile(path, image, error);
}

}  // namespace stage
