/*
 * Paints one shape in layers: the shadow first, then the fill, then the outline, so that later
 * layers cover earlier ones. The path is built anew for the shadow and for the shape itself, since
 * both go through Cairo's single current path. A sharp shadow is the silhouette drawn straight
 * onto the target with an offset. A blurred one is drawn on a separate transparent image, blurred
 * there in memory and then laid onto the target.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "shapes.h"

namespace artgen {
namespace {

using PatternPtr = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;

PatternPtr gradient(const Json& desc, const Scope& scope) {
  checkMembers(desc, {"linear", "radial", "stops"}, "gradient");
  std::vector<double> c;
  // When neither member is present this is a null value, which the array test below turns into an
  // error.
  const Json& coords = desc.contains("linear") ? desc["linear"] : desc.value("radial", Json());
  if (!coords.is_array()) throw std::runtime_error("gradient needs \"linear\" or \"radial\"");
  for (const auto& v : coords) c.push_back(number(v, scope));
  cairo_pattern_t* pattern = nullptr;
  if (desc.contains("linear") && c.size() == 4) {
    pattern = cairo_pattern_create_linear(c[0], c[1], c[2], c[3]);
  } else if (desc.contains("radial") && c.size() == 3) {
    // The short form is centre and radius: the inner circle has the same centre and radius 0, so
    // the first stop sits in the middle.
    pattern = cairo_pattern_create_radial(c[0], c[1], 0, c[0], c[1], c[2]);
  } else if (desc.contains("radial") && c.size() == 6) {
    pattern = cairo_pattern_create_radial(c[0], c[1], c[2], c[3], c[4], c[5]);
  } else {
    throw std::runtime_error("gradient: linear takes 4 numbers, radial 3 or 6");
  }
  // Takes ownership before the stops are read, because a bad stop or colour throws and would
  // otherwise leak the pattern.
  PatternPtr owned(pattern, cairo_pattern_destroy);
  const Json& stops = desc.value("stops", Json::array());
  if (!stops.is_array() || stops.size() < 2) throw std::runtime_error("gradient needs 2 stops");
  for (const auto& stop : stops) {
    if (!stop.is_array() || stop.size() != 2)
      throw std::runtime_error("a stop is [offset, colour]");
    Rgba c4 = colour(stop[1], scope);
    cairo_pattern_add_color_stop_rgba(pattern, number(stop[0], scope), c4.r, c4.g, c4.b, c4.a);
  }
  return owned;
}

void setSource(cairo_t* cr, const Json& paint, const Scope& scope) {
  if (paint.is_object()) {
    PatternPtr pattern = gradient(paint, scope);
    // Cairo takes its own reference to the pattern, so it stays valid after the local owner
    // releases it.
    cairo_set_source(cr, pattern.get());
    return;
  }
  Rgba c = colour(paint, scope);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void setStrokeStyle(cairo_t* cr, const Json& op, const Scope& scope) {
  // The line style is part of the Cairo state, so each property is set every time and nothing
  // carries over from an earlier stroke. Cap and join names other than those tested give round.
  cairo_set_line_width(cr, number(op, "width", 2, scope));
  std::string cap = op.value("cap", "round"), join = op.value("join", "round");
  cairo_set_line_cap(cr, cap == "butt"     ? CAIRO_LINE_CAP_BUTT
                         : cap == "square" ? CAIRO_LINE_CAP_SQUARE
                                           : CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, join == "miter"   ? CAIRO_LINE_JOIN_MITER
                          : join == "bevel" ? CAIRO_LINE_JOIN_BEVEL
                                            : CAIRO_LINE_JOIN_ROUND);
  std::vector<double> dashes;
  if (auto it = op.find("dash"); it != op.end()) {
    for (const auto& d : *it) dashes.push_back(number(d, scope));
  }
  // A count of zero turns dashing off, which makes the line solid when the op has no "dash".
  cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
}

// An open shape is never filled. A closed one is filled unless it has only a stroke: with "stroke"
// alone it is an outline, with both it gets both, and with neither it is filled, in black by
// paintShape.
bool fills(const Json& op, const std::string& kind) {
  return !isOpenShape(kind) && (op.contains("fill") || !op.contains("stroke"));
}

// The silhouette of the shape (fill and outline) in one colour, on `cr`.
void silhouette(cairo_t* cr, const Json& op, const std::string& kind, const Scope& scope,
                const Rgba& c) {
  cairo_new_path(cr);
  appendShapePath(cr, op, kind, scope);
  // The one colour stands in for the op's own fill and stroke paints; from the op only the
  // geometry, the line style and the choice of filling or stroking are used.
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  if (fills(op, kind)) cairo_fill_preserve(cr);
  if (op.contains("stroke")) {
    setStrokeStyle(cr, op, scope);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
}

struct Region {
  int x0, y0, x1, y1;  // half-open
};

// The pixels of `layer` that are not transparent, grown by `margin` and kept inside it.
Region drawnRegion(const std::uint8_t* data, int width, int height, int stride, int margin) {
  // Starts inside out so that the first visible pixel sets all four sides. If nothing is visible
  // it stays so: on a 100 by 100 layer with margin 4 the result is {96, 96, 4, 4}, and boxBlur
  // returns at once on its negative width.
  Region r{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      // In this format a pixel is a native 32-bit word with alpha in the top byte, so the shift
      // works for either byte order.
      if (row[x] >> 24 == 0) continue;
      r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
    }
  }
  return {std::max(0, r.x0 - margin), std::max(0, r.y0 - margin), std::min(width, r.x1 + margin),
          std::min(height, r.y1 + margin)};
}

// One box-blur pass along rows, then along columns, of premultiplied ARGB pixels inside
// `region` (a running sum, so the cost does not grow with the radius).
void boxBlur(std::uint8_t* data, int stride, Region region, int radius) {
  auto pass = [&](int lines, int length, auto at) {
    // The results are written in place, so the sums must read from a copy of the line; otherwise
    // blurred values would feed into later pixels.
    std::vector<int> copy(static_cast<std::size_t>(length) * 4);
    for (int a = 0; a < lines; ++a) {
      for (int i = 0; i < length; ++i) {
        for (int ch = 0; ch < 4; ++ch) copy[static_cast<std::size_t>(i * 4 + ch)] = *at(a, i, ch);
      }
      auto value = [&](int i, int ch) {
        // Positions beyond the ends repeat the edge pixel, so each window has 2 * radius + 1
        // values.
        return copy[static_cast<std::size_t>(std::clamp(i, 0, length - 1) * 4 + ch)];
      };
      for (int ch = 0; ch < 4; ++ch) {
        int sum = 0;
        for (int k = -radius; k <= radius; ++k) sum += value(k, ch);
        for (int i = 0; i < length; ++i) {
          *at(a, i, ch) = static_cast<std::uint8_t>(sum / (2 * radius + 1));
          sum += value(i + radius + 1, ch) - value(i - radius, ch);
        }
      }
    }
  };
  int w = region.x1 - region.x0, h = region.y1 - region.y0;
  if (w <= 0 || h <= 0) return;
  auto pixel = [&](int x, int y, int ch) {
    return data + (region.y0 + y) * stride + (region.x0 + x) * 4 + ch;
  };
  pass(h, w, [&](int y, int x, int ch) { return pixel(x, y, ch); });
  // The same pass runs over columns: lines and length are swapped, and the lambda takes x as the
  // line number.
  pass(w, h, [&](int x, int y, int ch) { return pixel(x, y, ch); });
}

void paintBlurredShadow(cairo_t* cr, const Json& op, const std::string& kind, const Scope& scope,
                        const Rgba& c, double dx, double dy, double blur) {
  cairo_surface_t* target = cairo_get_target(cr);
  int width = cairo_image_surface_get_width(target),
      height = cairo_image_surface_get_height(target);
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* lc = cairo_create(layer);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  // The layer starts with no transform. Translating before applying the op's matrix keeps the
  // offset outside it, so a rotated shape still throws its shadow in the direction dx, dy.
  cairo_translate(lc, dx, dy);
  cairo_transform(lc, &matrix);
  silhouette(lc, op, kind, scope, c);
  cairo_destroy(lc);
  // Cairo must finish its pending drawing before the pixels are touched directly, and must be told
  // afterwards, with cairo_surface_mark_dirty, that they changed.
  cairo_surface_flush(layer);
  // A blur of 8 gives radius 4, and a tiny blur still gives 1.
  int radius = std::max(1, static_cast<int>(std::lround(blur / 2)));
  std::uint8_t* data = cairo_image_surface_get_data(layer);
  int stride = cairo_image_surface_get_stride(layer);
  // Each of the three passes spreads colour by up to radius pixels, so the margin covers 3 *
  // radius and one more: 13 for radius 4. A smaller box would cut off the soft edge.
  Region region = drawnRegion(data, width, height, stride, 3 * radius + 1);
  // Repeating a box blur three times comes close to a Gaussian blur.
  for (int i = 0; i < 3; ++i) boxBlur(data, stride, region, radius);
  cairo_surface_mark_dirty(layer);
  cairo_save(cr);
  // The layer already holds device pixels with the transform applied; without the identity matrix
  // it would be transformed twice.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, layer, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(layer);
}

void paintShadow(cairo_t* cr, const Json& op, const std::string& kind, const Scope& scope) {
  const Json& desc = op["shadow"];
  if (!desc.is_array() || desc.size() < 3 || desc.size() > 4) {
    throw std::runtime_error("shadow is [dx, dy, colour] or [dx, dy, colour, blur]");
  }
  double dx = number(desc[0], scope), dy = number(desc[1], scope);
  Rgba c = colour(desc[2], scope);
  double blur = desc.size() == 4 ? number(desc[3], scope) : 0;
  // A fourth value of zero or less takes the sharp path, as if it were absent.
  if (blur > 0) {
    paintBlurredShadow(cr, op, kind, scope, c, dx, dy, blur);
    return;
  }
  // Offset in picture pixels, whatever the op's own rotation or scale.
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_translate(cr, dx, dy);
  cairo_transform(cr, &matrix);
  silhouette(cr, op, kind, scope, c);
  cairo_restore(cr);
}

}  // namespace

void paintShape(cairo_t* cr, const Json& op, const std::string& kind, const Scope& scope) {
  if (op.contains("shadow")) paintShadow(cr, op, kind, scope);
  cairo_new_path(cr);
  appendShapePath(cr, op, kind, scope);
  if (fills(op, kind)) {
    if (op.contains("fill")) {
      setSource(cr, op["fill"], scope);
    } else {
      cairo_set_source_rgb(cr, 0, 0, 0);
    }
    // Keeps the path, which the stroke below needs. The stroke comes second so that the inner half
    // of its width lies over the fill.
    cairo_fill_preserve(cr);
  }
  if (op.contains("stroke")) {
    setSource(cr, op["stroke"], scope);
    setStrokeStyle(cr, op, scope);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
}

}  // namespace artgen
