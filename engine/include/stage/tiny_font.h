#pragma once
// A built-in 5 x 7 bitmap font for placeholder text (the address on a web-view panel):
//   - capitals, digits and the punctuation of web addresses; small letters show as capitals;
//   - anything else shows as '?'.
// Leaves out: kerning, wrapping, other scripts.

#include <array>
#include <cstddef>
#include <cstdint>

namespace stage {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Seven rows from the top; bit 4 of a row is its leftmost pixel.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

const Glyph& glyphFor(char c);

// Whether the pixel at `row` (0..6 from the top) and `col` (0..4 from the left) is set.
constexpr bool dotAt(const Glyph& glyph, int row, int col) {
  return (glyph[static_cast<std::size_t>(row)] & (1 << (kGlyphWidth - 1 - col))) != 0;
}

}  // namespace stage
