#pragma once
// The ImageDecoder port through SDL2_image:
//   - sizes of PNG and JPEG files from their headers (no pixels decoded);
//   - pixels as RGBA, rows from the top, of a PNG or JPEG whose header says it fits in a
//     texture (kMaxPictureSide, stage/picture_file.h: nothing of a larger one is decoded), with
//     whether any pixel is translucent (found once here, so that opaque pictures can be drawn
//     unblended);
//   - decode is pure and may run on any thread.
// Leaves out: caching (the texture cache and the renderer keep what they need).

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
