// PictureSizeReader: the pixel size of PNG and JPEG files from their headers
// (stage/picture_header.h). Leaves out: decoding pixels, Exif orientation, other formats.

#include "headless/headless_platform.h"
#include "stage/picture_header.h"

namespace stage::headless {

std::optional<Size> PictureSizeReader::size(const std::string& path) {
  return readPictureFileSize(path);
}

std::optional<Image> PictureSizeReader::decode(const std::string&) { return std::nullopt; }

}  // namespace stage::headless
