#pragma once
// The ImageDecoder port through SDL2_image:
//   - sizes of PNG and JPEG files from their headers (no pixels decoded);
//   - pixels as RGBA, rows from the top, of a PNG or JPEG whose header says it fits in a
//     texture (kMaxPictureSide, stage/picture_file.h: nothing of a larger one is decoded), with
//     whether any pixel is translucent and its opaque interior (found once here, so that opaque
//     pictures can be drawn unblended and what lies under an opaque interior culled);
//   - PNG files of the kinds png/png_decoder.h takes (every picture of the game's pack) through
//     libdeflate, the others through SDL2_image (libpng and zlib), with the same pixels;
//   - decode is pure and may run on any thread.
// Leaves out: caching (the texture cache and the renderer keep what they need).

#include <optional>
#include <string>

#include "stage/ports.h"

struct SDL_Surface;

namespace stage::sdl {

class SdlImageDecoder : public ImageDecoder {
 public:
  // How PNG files are inflated: libdeflate where it can, or SDL2_image always (the reference
  // that the libdeflate path is compared with).
  enum class Png { libdeflate, sdlImage };
  // How a loaded surface is locked for reading its pixels (0 when it can be read): null for
  // SDL_LockSurface; a test gives one that fails.
  using SurfaceLock = int (*)(SDL_Surface*);
  explicit SdlImageDecoder(Png png = Png::libdeflate, SurfaceLock lock = nullptr);
  std::optional<Size> size(const std::string& path) override;
  std::optional<Image> decode(const std::string& path) override;

 private:
  Png png_;
  SurfaceLock lock_;
};

}  // namespace stage::sdl
