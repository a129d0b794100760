#pragma once
// Painting a shape op: its shadow, fill (colour or gradient) and outline.

#include <cairo.h>

#include <string>

#include "scope.h"
#include "values.h"

namespace artgen {

// Paints the shape `op` of `kind` (its transform already applied to `cr`).
void paintShape(cairo_t* cr, const Json& op, const std::string& kind, const Scope& scope);

}  // namespace artgen
