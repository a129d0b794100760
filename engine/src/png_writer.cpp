// PNG encoding of RGBA pixels: signature, IHDR, one IDAT of unfiltered rows deflated by
// libdeflate, IEND; chunk checksums by libdeflate's CRC-32.

#include "stage/png_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "stage/whole_file.h"

namespace stage {

namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kColourRgb = 2;
constexpr std::uint8_t kColourRgba = 6;
constexpr std::uint8_t kFilterNone = 0;
constexpr int kFastestLevel = 1;

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void putBigEndian(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value >> 24));
  out.push_back(static_cast<char>(value >> 16));
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

// A chunk: length, type, data, CRC-32 of type and data.
void putChunk(std::string& out, const char (&type)[5], const std::string& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.append(type, 4);
  out += data;
  const std::uint32_t crc = libdeflate_crc32(0, out.data() + typeAt, out.size() - typeAt);
  putBigEndian(out, crc);
}

bool everyPixelOpaque(const Image& image) {
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
    if (image.rgba[i] != 255) return false;
  }
  return true;
}

// Each row behind its filter byte (none), with `channels` bytes a pixel (3 drops the alpha).
std::string unfilteredRows(const Image& image, int channels) {
  const auto width = static_cast<std::size_t>(image.width);
  const std::size_t rowBytes = 1 + width * static_cast<std::size_t>(channels);
  std::string rows(rowBytes * static_cast<std::size_t>(image.height), '\0');
  const std::uint8_t* from = image.rgba.data();
  for (int y = 0; y < image.height; ++y) {
    char* to = rows.data() + rowBytes * static_cast<std::size_t>(y);
    *to++ = static_cast<char>(kFilterNone);
    if (channels == 4) {
      std::copy_n(from, width * 4, to);
      from += width * 4;
      continue;
    }
    for (std::size_t x = 0; x < width; ++x, from += 4) {
      *to++ = static_cast<char>(from[0]);
      *to++ = static_cast<char>(from[1]);
      *to++ = static_cast<char>(from[2]);
    }
  }
  return rows;
}

std::string header(const Image& image, std::uint8_t colourType) {
  std::string data;
  putBigEndian(data, static_cast<std::uint32_t>(image.width));
  putBigEndian(data, static_cast<std::uint32_t>(image.height));
  data.push_back(8);  // bits a channel
  data.push_back(static_cast<char>(colourType));
  data.append(3, '\0');  // deflate, adaptive filtering, no interlace
  return data;
}

std::string deflated(const std::string& rows) {
  std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
      libdeflate_alloc_compressor(kFastestLevel));
  if (!compressor) return {};
  std::string out(libdeflate_zlib_compress_bound(compressor.get(), rows.size()), '\0');
  const std::size_t size =
      libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), out.data(), out.size());
  out.resize(size);
  return out;
}

}  // namespace

std::string encodePng(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return {};
  }
  const bool opaque = everyPixelOpaque(image);
  const std::string compressed = deflated(unfilteredRows(image, opaque ? 3 : 4));
  if (compressed.empty()) return {};
  std::string png(kSignature.begin(), kSignature.end());
  putChunk(png, "IHDR", header(image, opaque ? kColourRgb : kColourRgba));
  putChunk(png, "IDAT", compressed);
  putChunk(png, "IEND", {});
  return png;
}

bool writePngFile(const std::string& path, const Image& image, std::string& error) {
  const std::string png = encodePng(image);
  if (png.empty()) {
    error = "cannot encode a picture of " + std::to_string(image.width) + " x " +
            std::to_string(image.height) + " pixels";
    return false;
  }
  return writeFileWhole(path, png, error);
}

bool writePngFile(const std::string& path, const Image& image) {
  std::string error;
  return writePngFile(path, image, error);
}

}  // namespace stage
