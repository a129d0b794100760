#pragma once
// The outlines of the shape ops (rect, circle, ellipse, polygon, star, arc, line, path,
// text), appended to the current Cairo path.

#include <cairo.h>

#include <string>

#include "scope.h"
#include "values.h"

namespace artgen {

// True when `kind` names a shape op.
bool isShape(const std::string& kind);
// Throws when the op has a member that neither its kind nor the common members allow.
void checkShapeMembers(const Json& op, const std::string& kind, const std::string& what);
// Appends the outline of `op` (already checked) to the current path.
void appendShapePath(cairo_t* cr, const Json& op, const std::string& kind, const Scope& scope);
// True for shapes that are never filled (open lines).
bool isOpenShape(const std::string& kind);

}  // namespace artgen
