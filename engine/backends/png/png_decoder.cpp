// PNG on libdeflate: the chunks walked and checked, the image data inflated whole, each row
// unfiltered in place and expanded to RGBA.

#include "png/png_decoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "stage/opaque_interior.h"
#include "stage/picture_file.h"

namespace stage::png {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

bool isType(const std::uint8_t* p, const char (&type)[5]) { return std::memcmp(p, type, 4) == 0; }

struct Header {
  std::uint32_t width = 0, height = 0;
  int channels = 0;  // bytes a pixel in the image data
  bool palette = false;
};

// The header of a picture this decoder takes, or false.
bool readHeader(const std::uint8_t* d, std::uint32_t length, Header& h) {
  if (length != 13) return false;
  h.width = be32(d);
  h.height = be32(d + 4);
  const int depth = d[8], colour = d[9];
  if (h.width == 0 || h.height == 0 || h.width > kMaxPictureSide || h.height > kMaxPictureSide) {
    return false;
  }
  if (depth != 8 || d[10] != 0 || d[11] != 0 || d[12] != 0) return false;  // no interlace
  switch (colour) {
    case 0:
      h.channels = 1;
      break;
    case 2:
      h.channels = 3;
      break;
    case 3:
      h.channels = 1;
      h.palette = true;
      break;
    case 4:
      h.channels = 2;
      break;
    case 6:
      h.channels = 4;
      break;
    default:
      return false;
  }
  return true;
}

struct Chunks {
  Header header;
  std::array<std::uint8_t, 256 * 3> palette{};
  std::uint32_t paletteEntries = 0;
  std::vector<std::uint8_t> data;  // the IDAT chunks, joined
};

// Walks the chunks up to IEND: IHDR first, PLTE before the data, IDAT chunks in a row.
bool readChunks(const std::uint8_t* file, std::size_t size, Chunks& out) {
  if (size < 8 || std::memcmp(file, kSignature, 8) != 0) return false;
  std::size_t at = 8;
  bool sawHeader = false, sawData = false, dataEnded = false;
  while (at + 12 <= size) {
    const std::uint32_t length = be32(file + at);
    if (length > size - at - 12) return false;
    const std::uint8_t* type = file + at + 4;
    const std::uint8_t* body = type + 4;
    const std::uint32_t crc = be32(body + length);
    if (libdeflate_crc32(0, type, length + 4) != crc) return false;
    at += 12 + std::size_t{length};
    if (!sawHeader) {
      if (!isType(type, "IHDR") || !readHeader(body, length, out.header)) return false;
      sawHeader = true;
      continue;
    }
    if (isType(type, "IDAT")) {
      if (dataEnded) return false;
      sawData = true;
      out.data.insert(out.data.end(), body, body + length);
      continue;
    }
    if (sawData) dataEnded = true;
    if (isType(type, "IEND")) return sawData && (!out.header.palette || out.paletteEntries > 0);
    if (isType(type, "PLTE")) {
      if (sawData || length % 3 != 0 || length > 256 * 3 || length == 0) return false;
      std::copy_n(body, length, out.palette.begin());
      out.paletteEntries = length / 3;
    } else if (isType(type, "tRNS") || isType(type, "IHDR")) {
      return false;
    } else if (!(type[0] & 0x20)) {
      return false;  // a critical chunk this decoder does not know
    }
  }
  return false;
}

// The Paeth predictor without branches: of left, above and upper left, the one nearest to
// left + above - upper left (ties in that order).
inline int paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  const int ab = pa <= pb ? a : b;
  const int best = pa <= pb ? pa : pb;
  return best <= pc ? ab : c;
}

// Undoes the filter of one row (`BPP` bytes a pixel) against the row above (null for the
// first); `row` and `out` may be the same bytes.
template <std::size_t BPP>
bool unfilterRow(int filter, const std::uint8_t* row, std::uint8_t* out, const std::uint8_t* above,
                 std::size_t bytes) {
  switch (filter) {
    case 0:
      if (out != row) std::memcpy(out, row, bytes);
      return true;
    case 1:
      for (std::size_t i = 0; i < BPP; ++i) out[i] = row[i];
      for (std::size_t i = BPP; i < bytes; ++i) {
        out[i] = static_cast<std::uint8_t>(row[i] + out[i - BPP]);
      }
      return true;
    case 2:
      if (!above) {
        if (out != row) std::memcpy(out, row, bytes);
        return true;
      }
      for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(row[i] + above[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < BPP; ++i) {
        out[i] = static_cast<std::uint8_t>(row[i] + ((above ? above[i] : 0) >> 1));
      }
      for (std::size_t i = BPP; i < bytes; ++i) {
        const int up = above ? above[i] : 0;
        out[i] = static_cast<std::uint8_t>(row[i] + ((out[i - BPP] + up) >> 1));
      }
      return true;
    case 4: {
      if (!above) return unfilterRow<BPP>(1, row, out, above, bytes);  // Paeth of zeros is sub
      for (std::size_t i = 0; i < BPP; ++i) out[i] = static_cast<std::uint8_t>(row[i] + above[i]);
      for (std::size_t i = BPP; i < bytes; ++i) {
        out[i] = static_cast<std::uint8_t>(row[i] + paeth(out[i - BPP], above[i], above[i - BPP]));
      }
      return true;
    }
    default:
      return false;
  }
}

bool unfilter(int filter, const std::uint8_t* row, std::uint8_t* out, const std::uint8_t* above,
              std::size_t bytes, int channels) {
  switch (channels) {
    case 1:
      return unfilterRow<1>(filter, row, out, above, bytes);
    case 2:
      return unfilterRow<2>(filter, row, out, above, bytes);
    case 3:
      return unfilterRow<3>(filter, row, out, above, bytes);
    default:
      return unfilterRow<4>(filter, row, out, above, bytes);
  }
}

// One unfiltered row of the image data as RGBA; false for a palette index out of range.
bool expand(const Chunks& c, const std::uint8_t* row, std::uint8_t* rgba) {
  const std::uint32_t w = c.header.width;
  switch (c.header.channels) {
    case 4:
      std::memcpy(rgba, row, std::size_t{w} * 4);
      return true;
    case 3:
      for (std::uint32_t x = 0; x < w; ++x, row += 3, rgba += 4) {
        rgba[0] = row[0], rgba[1] = row[1], rgba[2] = row[2], rgba[3] = 255;
      }
      return true;
    case 2:
      for (std::uint32_t x = 0; x < w; ++x, row += 2, rgba += 4) {
        rgba[0] = rgba[1] = rgba[2] = row[0], rgba[3] = row[1];
      }
      return true;
    default:
      break;
  }
  for (std::uint32_t x = 0; x < w; ++x, rgba += 4) {
    const std::uint8_t v = row[x];
    if (!c.header.palette) {
      rgba[0] = rgba[1] = rgba[2] = v, rgba[3] = 255;
      continue;
    }
    if (v >= c.paletteEntries) return false;
    std::copy_n(c.palette.begin() + v * 3, 3, rgba);
    rgba[3] = 255;
  }
  return true;
}

struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

PngResult decodePng(const std::uint8_t* data, std::size_t size, Image& out) {
  Chunks chunks;
  if (!readChunks(data, size, chunks)) return PngResult::other;
  const Header& h = chunks.header;
  const std::size_t rowBytes = std::size_t{h.width} * static_cast<std::size_t>(h.channels);
  const std::size_t stride = rowBytes + 1;  // each row starts with its filter type
  // Not zeroed: inflating fills every byte (or the picture is refused).
  const std::size_t rawSize = stride * h.height;
  const std::unique_ptr<std::uint8_t[]> raw(new std::uint8_t[rawSize]);
  const std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(
      libdeflate_alloc_decompressor());
  std::size_t inflated = 0;
  if (!inflater ||
      libdeflate_zlib_decompress(inflater.get(), chunks.data.data(), chunks.data.size(), raw.get(),
                                 rawSize, &inflated) != LIBDEFLATE_SUCCESS ||
      inflated != rawSize) {
    return PngResult::other;
  }
  Image image;
  image.width = static_cast<int>(h.width);
  image.height = static_cast<int>(h.height);
  image.rgba.resize(std::size_t{h.width} * h.height * 4);
  const std::size_t outStride = std::size_t{h.width} * 4;
  const bool alpha = h.channels % 2 == 0;
  OpaqueInteriorFinder interior(image.width, image.height);
  for (std::uint32_t y = 0; y < h.height; ++y) {
    std::uint8_t* row = raw.get() + stride * y;
    std::uint8_t* pixels = image.rgba.data() + outStride * y;
    if (h.channels == 4) {  // straight into the picture, against its row above
      const std::uint8_t* above = y > 0 ? pixels - outStride : nullptr;
      if (!unfilter(row[0], row + 1, pixels, above, rowBytes, 4)) return PngResult::other;
    } else {
      const std::uint8_t* above = y > 0 ? row - stride + 1 : nullptr;
      if (!unfilter(row[0], row + 1, row + 1, above, rowBytes, h.channels) ||
          !expand(chunks, row + 1, pixels)) {
        return PngResult::other;
      }
    }
    // Looked at while the row is still in the cache.
    if (alpha) interior.addRow(pixels);
  }
  if (alpha) {
    markOpaqueInterior(image, interior.interior());
  } else {
    markWhollyOpaque(image);
  }
  out = std::move(image);
  return PngResult::decoded;
}

}  // namespace stage::png
