#pragma once
// The ImageDecoder port through SDL2_image:
//   - size and pixels of PNG and JPEG files (and whatever else SDL2_image reads);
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
