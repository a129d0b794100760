/*
 * Walks a list of drawing ops and paints them in order, later ones on top. drawOp handles what all
 * ops share: the condition, the transform and the opacity. It then passes shapes to paintShape and
 * the rest to drawStructure, which calls drawOps again for nested lists. Variables travel down
 * through child scopes, while the DrawContext carries the defs and the current nesting depth.
 */
#include "painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "paint.h"
#include "shapes.h"

namespace artgen {
namespace {

// Stops a def that uses itself, directly or through others, before the recursion exhausts the
// stack.
constexpr int kMaxUseDepth = 16;

void applyTransform(cairo_t* cr, const Json& op, const Scope& scope) {
  if (auto it = op.find("translate"); it != op.end()) {
    auto [dx, dy] = point(*it, scope);
    cairo_translate(cr, dx, dy);
  }
  bool rotates = op.contains("rotate"), scales = op.contains("scale");
  if (!rotates && !scales) return;
  auto [ox, oy] = op.contains("origin") ? point(op["origin"], scope) : std::pair{0.0, 0.0};
  // Cairo applies the last call to a point first: the origin is moved to zero, then scale, then
  // rotation, then the move back. With origin (10, 0) and rotate 90, the point (20, 0) becomes
  // (10, 0), then (0, 10), and ends at (10, 10).
  cairo_translate(cr, ox, oy);
  if (rotates) cairo_rotate(cr, number(op["rotate"], scope) * std::numbers::pi / 180);
  if (scales) {
    const Json& s = op["scale"];
    auto [sx, sy] = s.is_array() ? point(s, scope) : std::pair{number(s, scope), number(s, scope)};
    // A zero scale would make the matrix singular; draw nothing visible instead.
    if (sx == 0) sx = 1e-6;
    if (sy == 0) sy = 1e-6;
    cairo_scale(cr, sx, sy);
  }
  cairo_translate(cr, -ox, -oy);
}

void clipTo(cairo_t* cr, const Json& clip, const Scope& scope) {
  std::string kind = clip.value("op", "");
  if (!isShape(kind)) throw std::runtime_error("clip must be a shape op");
  checkShapeMembers(clip, kind, "clip");
  // Saving here keeps the clip's own transform from affecting the ops drawn inside it. The clip
  // itself is set after the restore, so it lasts until drawOp restores its state.
  cairo_save(cr);
  applyTransform(cr, clip, scope);
  cairo_new_path(cr);
  appendShapePath(cr, clip, kind, scope);
  cairo_restore(cr);  // the path stays, in device space
  cairo_clip(cr);
}

const Json& opsOf(const Json& op) {
  auto it = op.find("ops");
  if (it == op.end() || !it->is_array()) throw std::runtime_error("\"ops\" must be a list");
  return *it;
}

// Variables a `use` passes to its def: colours (strings starting with '#' or '$') and numbers.
void bindVars(const Json& vars, const Scope& outer, Scope& inner) {
  if (!vars.is_object()) throw std::runtime_error("\"vars\" must be an object");
  // Values are resolved in the caller's scope, not in the new one, so the order of the vars does
  // not matter and one cannot refer to another.
  for (const auto& [name, value] : vars.items()) {
    if (value.is_string() && !value.get<std::string>().empty() &&
        (value.get<std::string>()[0] == '#' || value.get<std::string>()[0] == '$')) {
      Rgba c = colour(value, outer);  // validates and resolves $name now
      (void)c;
      std::string text = value.get<std::string>();
      // Stores the text behind a $name instead of the name. Otherwise passing a colour on under
      // its own name, such as "c": "$c", would leave the new variable referring to itself.
      inner.setText(name, text[0] == '$' ? *outer.text(text.substr(1)) : text);
    } else {
      inner.setNumber(name, number(value, outer));
    }
  }
}

void drawStructure(cairo_t* cr, const Json& op, const std::string& kind, const Scope& scope,
                   DrawContext& context) {
  static constexpr std::initializer_list<const char*> common = {
      "op", "translate", "rotate", "scale", "origin", "opacity", "if"};
  if (kind == "group") {
    checkMembers(op, common, {"ops", "clip"}, "group");
    if (op.contains("clip")) clipTo(cr, op["clip"], scope);
    drawOps(cr, opsOf(op), scope, context);
  } else if (kind == "repeat") {
    checkMembers(op, common, {"ops", "count", "var"}, "repeat");
    // The cast drops the fraction, so 2.9 draws twice; zero or a negative count draws nothing.
    int count = static_cast<int>(required(op, "count", scope));
    std::string var = op.value("var", "i");
    for (int i = 0; i < count; ++i) {
      Scope inner(&scope);
      inner.setNumber(var, i);
      drawOps(cr, opsOf(op), inner, context);
    }
  } else if (kind == "use") {
    checkMembers(op, common, {"def", "vars"}, "use");
    std::string name = op.value("def", "");
    if (!context.defs.contains(name)) throw std::runtime_error("unknown def \"" + name + "\"");
    // Only "use" raises the depth, so groups and repeats may nest without counting towards this
    // limit.
    if (context.depth >= kMaxUseDepth) throw std::runtime_error("defs nest too deep");
    Scope inner(&scope);
    if (op.contains("vars")) bindVars(op["vars"], scope, inner);
    ++context.depth;
    drawOps(cr, context.defs[name], inner, context);
    --context.depth;
  } else {
    throw std::runtime_error("unknown op \"" + kind + "\"");
  }
}

void drawOp(cairo_t* cr, const Json& op, const Scope& scope, DrawContext& context) {
  if (!op.is_object()) throw std::runtime_error("an op must be an object");
  std::string kind = op.value("op", "");
  // Comes before the member checks and the other values, so a skipped op may hold expressions that
  // would fail if they were evaluated.
  if (op.contains("if") && number(op["if"], scope) == 0) return;
  if (isShape(kind)) checkShapeMembers(op, kind, kind);
  double opacity = std::clamp(number(op, "opacity", 1, scope), 0.0, 1.0);
  cairo_save(cr);
  applyTransform(cr, op, scope);
  // Below full opacity the op is drawn into a group and blended once as a whole. Applying 0.5 to
  // each part instead would let a fill show through its outline, and overlapping children through
  // each other.
  if (opacity < 1) cairo_push_group(cr);
  if (isShape(kind)) {
    paintShape(cr, op, kind, scope);
  } else {
    drawStructure(cr, op, kind, scope, context);
  }
  if (opacity < 1) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, opacity);
  }
  cairo_restore(cr);
}

}  // namespace

void drawOps(cairo_t* cr, const Json& ops, const Scope& scope, DrawContext& context) {
  if (!ops.is_array()) throw std::runtime_error("ops must be a list");
  for (std::size_t i = 0; i < ops.size(); ++i) {
    try {
      drawOp(cr, ops[i], scope, context);
    } catch (const std::exception& e) {
      std::string kind = ops[i].is_object() ? ops[i].value("op", "?") : "?";
      // Each nesting level adds its own prefix as the error passes up, giving a path such as "op 2
      // (group): op 0 (use): unknown def ...". Indexes count from 0.
      throw std::runtime_error("op " + std::to_string(i) + " (" + kind + "): " + e.what());
    }
  }
}

}  // namespace artgen
