#pragma once
// A float as the number that prints as the float reads (0.1f -> 0.1, not 0.10000000149): the
// double nearest to the float's shortest decimal text.

#include <charconv>
#include <cstdlib>
#include <string>

namespace stage {

inline double jsonNumber(float v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text - 1, v).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

}  // namespace stage
