// Picture file checks: the texture size limit and the end of a whole PNG or JPEG file.

#include "stage/picture_file.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace stage {

namespace {

// The last twelve bytes of every PNG: the empty IEND chunk and its CRC.
constexpr std::array<unsigned char, 12> kPngEnd = {0,   0,   0,    0,    'I',  'E',
                                                   'N', 'D', 0xAE, 0x42, 0x60, 0x82};
constexpr std::array<unsigned char, 2> kPngStart = {0x89, 'P'};
constexpr std::array<unsigned char, 2> kJpegStart = {0xFF, 0xD8};
constexpr std::array<unsigned char, 2> kJpegEnd = {0xFF, 0xD9};

template <std::size_t N>
bool readAt(std::ifstream& in, std::streamoff at, std::array<unsigned char, N>& out) {
  in.seekg(at);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(N));
  return in.gcount() == static_cast<std::streamsize>(N);
}

}  // namespace

bool fitsInATexture(Size size) {
  return size.width <= static_cast<float>(kMaxPictureSide) &&
         size.height <= static_cast<float>(kMaxPictureSide);
}

bool endsLikeAWholePicture(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const auto bytes = static_cast<std::streamoff>(std::filesystem::file_size(path, ec));
  if (ec || bytes < static_cast<std::streamoff>(kPngEnd.size())) return false;
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 2> start{};
  if (!readAt(in, 0, start)) return false;
  if (start == kJpegStart) {
    std::array<unsigned char, 2> end{};
    return readAt(in, bytes - 2, end) && end == kJpegEnd;
  }
  if (start != kPngStart) return false;
  std::array<unsigned char, 12> end{};
  return readAt(in, bytes - static_cast<std::streamoff>(kPngEnd.size()), end) && end == kPngEnd;
}

}  // namespace stage
