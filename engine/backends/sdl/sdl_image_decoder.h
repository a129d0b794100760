#pragma once
// The ImageDecoder port through SDL2_image:
//   - size and pixels of PNG and JPEG files, the header read first: a picture larger than
//     kMaxPictureSide on a side is not decoded (its header size is given for the caller to
//     refuse), nor is a file whose header is neither;
//   - pixels as RGBA, rows from the top.
// Leaves out: caching (the texture cache keeps what it needs) and size-only header reads.

#include <optional>
#include <string>

#include "stage/ports.h"

namespace stage::sdl {

class SdlImageDecoder : public ImageDecoder {
 public:
  std::optional<Size> size(const std::string& path) override;
  std::optional<Image> decode(const std::string& path) override;
};

}  // namespace stage::sdl
