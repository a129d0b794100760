#pragma once
// A PNG decoder on libdeflate, for the pictures the game's pack is made of:
//   - 8-bit greyscale, greyscale with alpha, RGB, RGBA and palette pictures, not interlaced,
//     without a tRNS chunk, decoded to RGBA rows from the top (the same pixels SDL2_image
//     gives), with whether any pixel is translucent and the opaque interior
//     (stage/opaque_interior.h);
//   - the chunks' CRCs checked, the image data inflated in one call into a buffer of exactly
//     the size the header gives.
// Leaves out, answering `other` so that the caller decodes with a general decoder: other bit
// depths, interlacing, tRNS, and every file that is not exactly as the format says (a bad CRC,
// too much or too little image data, a missing chunk), so that such files behave as before.

#include <cstddef>
#include <cstdint>

#include "stage/ports.h"

namespace stage::png {

enum class PngResult { decoded, other };

// Decodes the PNG file held in `data` into `out`.
PngResult decodePng(const std::uint8_t* data, std::size_t size, Image& out);

}  // namespace stage::png
