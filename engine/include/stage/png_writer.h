#pragma once
// RGBA pixels to a PNG file, quickly: rows unfiltered, one deflate at libdeflate's fastest level
// (on the game's flat-coloured frames unfiltered rows compress as small as filtered ones, at a
// third of the encoding time). A picture without transparency is stored as RGB. The file is
// written whole (stage/whole_file.h): a failed write leaves the file at `path` as it was.

#include <string>

#include "stage/ports.h"

namespace stage {

// The PNG file of `image` (8 bits a channel; RGB when every alpha is 255, else RGBA), or an
// empty string for an image without pixels or whose pixel count does not match its size.
std::string encodePng(const Image& image);

// Writes `image` as PNG to `path` whole; false (and a reason in `error`) when it could not be
// encoded or written.
bool writePngFile(const std::string& path, const Image& image, std::string& error);
bool writePngFile(const std::string& path, const Image& image);

}  // namespace stage
