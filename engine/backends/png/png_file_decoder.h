#pragma once
// Pictures of PNG files through the libdeflate decoder alone, for a build without SDL2_image (a
// phone's): sizes from the file's header; the pixels of every file `decodePng` takes, and nothing
// for the files it leaves (other PNG variants, JPEG, cut files), so that the renderer reports
// those pictures as it reports any it cannot use.

#include <optional>
#include <string>

#include "stage/ports.h"

namespace stage::png {

// The pixels of the PNG file at `path` when `decodePng` takes it whole; nothing when the file
// cannot be read or is one to leave to a general decoder.
std::optional<Image> decodePngFile(const std::string& path);

class PngFileDecoder : public ImageDecoder {
 public:
  std::optional<Size> size(const std::string& path) override;
  std::optional<Image> decode(const std::string& path) override;
};

}  // namespace stage::png
