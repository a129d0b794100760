#pragma once
// What the engine asks of a picture file before it uses it: a size that fits in a texture, and,
// for a file that came from the network, a whole file rather than a cut one.

#include <string>

#include "stage/geometry.h"

namespace stage {

// The largest side, in pixels, of a picture the renderers take as one texture (what every
// phone GPU of the game's range and SDL's software renderer accept). A larger picture is
// refused by its header, before it is decoded: 4096 x 4096 RGBA is 64 MB, a 177-byte header
// can claim 60000 x 60000 (14 GB).
inline constexpr int kMaxPictureSide = 4096;

// True when neither side of `size` passes kMaxPictureSide.
bool fitsInATexture(Size size);

// True when the file ends the way a whole PNG (its IEND chunk) or JPEG (the end-of-image
// marker) ends; false for a cut picture, another kind of file or one that cannot be read.
bool endsLikeAWholePicture(const std::string& path);

}  // namespace stage
