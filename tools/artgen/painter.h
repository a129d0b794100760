#pragma once
// Draws a list of recipe ops (shapes, groups, repeats, uses of defs) onto a Cairo context.

#include <cairo.h>

#include "scope.h"
#include "values.h"

namespace artgen {

struct DrawContext {
  const Json& defs;  // the recipe file's named op lists
  int depth = 0;     // nesting of `use`, bounded so a def cannot use itself forever
};

// Draws every op of `ops` in order; throws std::runtime_error naming the failing op.
void drawOps(cairo_t* cr, const Json& ops, const Scope& scope, DrawContext& context);

}  // namespace artgen
