/*
 * Copies the framebuffer into one buffer, then flips its rows and forces its alpha in place.
 */
#include "gles/framebuffer_pixels.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

namespace stage::gles {

Image readFramebuffer(int width, int height) {
  const std::ptrdiff_t row = std::ptrdiff_t{width} * 4;
  Image frame{width,
              height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(row * height)),
              true,
              {{0, 0}, {float(width), float(height)}}};
  // Rows must follow each other without padding, as `row` assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
  // With height 5, rows 0 and 1 trade places with 4 and 3; row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(frame.rgba.begin() + y * row, frame.rgba.begin() + (y + 1) * row,
                     frame.rgba.begin() + (height - 1 - y) * row);
  }
  for (std::size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
  return frame;
}

}  // namespace stage::gles
