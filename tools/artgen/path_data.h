#pragma once
// SVG path data ("M 10 10 L 40 10 Q 50 30 40 50 Z") appended to the current Cairo path.
// Commands M L H V C S Q T Z and their relative lower-case forms; no elliptic arcs.

#include <cairo.h>

#include <string>

namespace artgen {

// Throws std::runtime_error on a command it does not know or a missing number.
void appendSvgPath(cairo_t* cr, const std::string& d);

}  // namespace artgen
