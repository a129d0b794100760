#pragma once
// Picture sizes read from the header bytes of PNG and JPEG files, before anything is decoded,
// and the largest picture the engine takes.

#include <optional>
#include <string>

#include "stage/geometry.h"

namespace stage {

// The largest side, in pixels, of a picture the renderers take as one texture (what every
// phone GPU of the game's range and SDL's software renderer accept). A larger picture is
// refused before it is decoded: 4096 x 4096 RGBA is 64 MB, a header can claim 60000 x 60000.
inline constexpr int kMaxPictureSide = 4096;

// Size of a PNG or JPEG held in memory; nothing when the header is not one of those.
std::optional<Size> readPictureSize(const std::string& bytes);
// The same for a file; nothing when it is not a regular file (a FIFO, a directory) or unreadable.
std::optional<Size> readPictureFileSize(const std::string& path);
// True when neither side of `size` passes kMaxPictureSide.
bool fitsInATexture(Size size);

}  // namespace stage
