#pragma once
// RGBA pixels to a PNG file, quickly: rows unfiltered, one deflate at libdeflate's fastest level
// (on the game's flat-coloured frames unfiltered rows compress as small as filtered ones, at a
// third of the encoding time). A picture without transparency is stored as RGB. The file is
// written whole (stage/whole_file.h): a failed write leaves the file at `path` as it was.
//
// PngEncoder encodes one picture after another with one compressor and buffers kept between
// them: a frame's buffers are megabytes, and fresh ones each time (zeroed, their pages mapped
// anew) cost about as much as the compression. It also takes a frame as it lies in a drawing
// surface (32-bit pixels 0xXXRRGGBB, SDL's ARGB8888 and RGB888), stored as RGB without a copy
// of the frame in between.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "stage/ports.h"

struct libdeflate_compressor;

namespace stage {

class PngEncoder {
 public:
  PngEncoder();
  ~PngEncoder();
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  // The PNG file of `image` (8 bits a channel; RGB when every alpha is 255, else RGBA), or an
  // empty view for an image without pixels or whose pixel count does not match its size. The
  // view holds until the next call.
  std::string_view encode(const Image& image);
  // The PNG file, RGB, of `height` rows of `width` pixels 0xXXRRGGBB (the top byte ignored),
  // rows `pitch` bytes apart from `pixels`; empty for a frame without pixels.
  std::string_view encodeXrgb(const std::uint32_t* pixels, int width, int height,
                              std::size_t pitch);

 private:
  struct CompressorFree {
    void operator()(::libdeflate_compressor* c) const;
  };
  std::string_view finish(int width, int height, std::uint8_t colourType);

  std::unique_ptr<::libdeflate_compressor, CompressorFree> compressor_;
  std::vector<std::uint8_t> rows_;  // each row behind its filter byte
  std::string png_;
};

// The PNG file of `image`, as PngEncoder::encode.
std::string encodePng(const Image& image);

// Writes the PNG file `png` of a picture of `width` x `height` pixels to `path` whole; false
// (and a reason in `error`) when it could not be written, or could not be encoded (`png` empty).
bool writeEncodedPng(const std::string& path, std::string_view png, int width, int height,
                     std::string& error);

// Writes `image` as PNG to `path` whole; false (and a reason in `error`) when it could not be
// encoded or written.
bool writePngFile(const std::string& path, const Image& image, std::string& error);
bool writePngFile(const std::string& path, const Image& image);

}  // namespace stage
