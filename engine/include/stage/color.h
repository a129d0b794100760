#pragma once
// Colours: a node's tint (rgb) and a drawn colour with alpha. Channels are 0..255.

#include <cstdint>

namespace stage {

struct Color3 {
  std::uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3&) const = default;
  static constexpr Color3 white() { return {255, 255, 255}; }
  static constexpr Color3 black() { return {0, 0, 0}; }
};

struct Color4 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4&) const = default;
};

// Multiplies two channels in 0..255, rounding to nearest (255 * x == x).
constexpr std::uint8_t mulChannel(std::uint8_t x, std::uint8_t y) {
  return static_cast<std::uint8_t>((static_cast<unsigned>(x) * y + 127) / 255);
}

}  // namespace stage
