/*
 * Turns shape ops into outlines on the current Cairo path, leaving fill and stroke to the caller.
 * The member table says which kinds exist and which members each may have, and `appendShapePath`
 * evaluates the members and picks the path builder. A new kind therefore needs both a table row
 * and a branch there. Text is measured with the context's current font, so the font and size are
 * set before each measurement or drawing.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <vector>

#include "path_data.h"

namespace artgen {
namespace {

using Members = std::vector<std::string>;
using Points = std::vector<std::pair<double, double>>;

constexpr double kDegree = std::numbers::pi / 180;

// "points" means two things here: a list of corners for polygon and line, but the number of tips
// for star.
const std::map<std::string, Members>& shapeMembers() {
  static const std::map<std::string, Members> table = {
      {"rect", {"x", "y", "w", "h", "r"}},
      {"circle", {"cx", "cy", "r"}},
      {"ellipse", {"cx", "cy", "rx", "ry"}},
      {"polygon", {"points", "r"}},
      {"star", {"cx", "cy", "points", "outer", "inner", "angle", "r"}},
      {"arc", {"cx", "cy", "r", "from", "to", "pie"}},
      {"line", {"points"}},
      {"path", {"d"}},
      {"text", {"text", "x", "y", "size", "font", "bold", "align", "valign", "maxWidth"}},
  };
  return table;
}

Points readPoints(const Json& op, const Scope& scope) {
  auto it = op.find("points");
  // At least two points are demanded here so that callers can use `pts[0]` without checking.
  if (it == op.end() || !it->is_array() || it->size() < 2) {
    throw std::runtime_error("\"points\" must list at least two [x, y]");
  }
  Points points;
  for (const auto& p : *it) points.push_back(point(p, scope));
  return points;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius beyond half the shorter side would make the corners overlap: 30 on a 100 x 40 box
  // becomes 20.
  r = std::clamp(r, 0.0, std::min(w, h) / 2);
  if (r <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  const double pi = std::numbers::pi;
  // Keeps the first arc from being joined by a line to an earlier current point.
  cairo_new_sub_path(cr);
  // Only the corners are drawn: `cairo_arc` adds a line from the current point to the start of its
  // arc, which makes the sides. The order is clockwise from the top right, as y points down.
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

// A closed polygon whose corners are rounded with radius r (clamped to half of each edge).
void polygonPath(cairo_t* cr, const Points& pts, double r) {
  const std::size_t n = pts.size();
  if (r <= 0) {
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (std::size_t i = 1; i < n; ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
    cairo_close_path(cr);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    auto [vx, vy] = pts[i];
    auto [px, py] = pts[(i + n - 1) % n];
    auto [nx, ny] = pts[(i + 1) % n];
    double l1 = std::hypot(px - vx, py - vy), l2 = std::hypot(nx - vx, ny - vy);
    // An edge of length 0 has no direction and would divide by zero below.
    if (l1 <= 0 || l2 <= 0) continue;
    // Half an edge at most, so the roundings at its two ends meet in the middle but never cross.
    // Edges of 20 and 50 with r 15 give 10.
    double rr = std::min({r, l1 / 2, l2 / 2});
    // The rounding starts at (ax, ay), `rr` back towards the previous corner, and ends at (bx,
    // by), `rr` on towards the next one.
    double ax = vx + (px - vx) / l1 * rr, ay = vy + (py - vy) / l1 * rr;
    double bx = vx + (nx - vx) / l2 * rr, by = vy + (ny - vy) / l2 * rr;
    if (i == 0) {
      cairo_move_to(cr, ax, ay);
    } else {
      cairo_line_to(cr, ax, ay);
    }
    // A quadratic curve with the corner as its control point, written as the cubic Cairo needs.
    cairo_curve_to(cr, ax + 2.0 / 3 * (vx - ax), ay + 2.0 / 3 * (vy - ay), bx + 2.0 / 3 * (vx - bx),
                   by + 2.0 / 3 * (vy - by), bx, by);
  }
  cairo_close_path(cr);
}

// Alternates outer and inner corners clockwise, starting straight up at angle 0. Five tips give
// ten corners 36 degrees apart: the first at (cx, cy - outer), the next turned by 36 degrees at
// the inner radius.
Points starPoints(const Json& op, const Scope& scope) {
  double cx = required(op, "cx", scope), cy = required(op, "cy", scope);
  int tips = static_cast<int>(number(op, "points", 5, scope));
  if (tips < 2) throw std::runtime_error("a star needs at least 2 points");
  double outer = required(op, "outer", scope);
  double inner = number(op, "inner", outer * 0.45, scope);
  double angle = number(op, "angle", 0, scope);
  Points pts;
  for (int k = 0; k < 2 * tips; ++k) {
    double a = (angle + k * 180.0 / tips) * kDegree;
    double radius = k % 2 == 0 ? outer : inner;
    pts.emplace_back(cx + radius * std::sin(a), cy - radius * std::cos(a));
  }
  return pts;
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Scaling by 0 would put the context into an error state, so an empty ellipse adds nothing.
  if (rx <= 0 || ry <= 0) return;
  // A unit circle is drawn under a scaled transform. Cairo stores path points already transformed,
  // so the outline survives the restore, and a later stroke has an even width instead of a
  // stretched one.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void arcPath(cairo_t* cr, const Json& op, const Scope& scope) {
  double cx = required(op, "cx", scope), cy = required(op, "cy", scope);
  double r = required(op, "r", scope);
  // Angles are in degrees, from the positive x axis and clockwise on screen. Cairo raises an end
  // below the start by full turns, so from 350 to 10 sweeps 20 degrees.
  double from = number(op, "from", 0, scope) * kDegree, to = number(op, "to", 360, scope) * kDegree;
  bool pie = op.value("pie", false);
  cairo_new_sub_path(cr);
  // From the centre, `cairo_arc` adds the first radius by itself and closing the path adds the
  // second.
  if (pie) cairo_move_to(cr, cx, cy);
  cairo_arc(cr, cx, cy, r, from, to);
  if (pie) cairo_close_path(cr);
}

// The smallest size a text is shrunk to before it takes two lines, as a part of its own size.
constexpr double kSmallestTextScale = 0.75;

// Leaves the context at `size`, so callers must set the final font size again before drawing.
double inkedWidth(cairo_t* cr, const std::string& text, double size) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  return ext.width;
}

// One line placed by `align` and `valign` about (x, y), added to the path.
void textLine(cairo_t* cr, const std::string& text, double x, double y, const Json& op) {
  // Measured at the font and size now set on the context, which must be the ones the text is drawn
  // with.
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  std::string align = op.value("align", "center");
  if (align == "center") {
    // Centres the ink, not the advance: with bearing 2, width 40 and x 100 the text starts at 78,
    // so its ink covers 80 to 120.
    x -= ext.x_bearing + ext.width / 2;
  } else if (align == "right") {
    x -= ext.x_bearing + ext.width;
  } else if (align != "left") {
    throw std::runtime_error("align must be left, center or right");
  }
  std::string valign = op.value("valign", "baseline");
  if (valign == "middle") {
    // `y_bearing` is negative for ink above the baseline: with -20 and height 20 the baseline
    // moves 10 down, which centres the ink on y.
    y -= ext.y_bearing + ext.height / 2;
  } else if (valign != "baseline") {
    throw std::runtime_error("valign must be baseline or middle");
  }
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
}

// The two halves of `text` split at the space nearest its middle; nothing without a space.
std::optional<std::pair<std::string, std::string>> splitInTwo(const std::string& text) {
  std::size_t best = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') continue;
    const auto distance = [&](std::size_t at) {
      return std::abs(static_cast<long>(at) - static_cast<long>(text.size() / 2));
    };
    // On a tie the earlier space stays: "New big map" has spaces at 3 and 7 around its middle 5
    // and splits into "New" and "big map". The space itself is dropped.
    if (best == std::string::npos || distance(i) < distance(best)) best = i;
  }
  if (best == std::string::npos) return std::nullopt;
  return std::pair{text.substr(0, best), text.substr(best + 1)};
}

// A text fits its `maxWidth` (when given): first at its size, then shrunk down to three
// quarters of it, then on two lines at the size the longer line fits; a text that fits in none
// of these is an error, so that no label of the pack runs over its box.
void textPath(cairo_t* cr, const Json& op, const Scope& scope) {
  std::string text = op.value("text", "");
  std::string font = op.value("font", "sans");
  bool bold = op.value("bold", true);
  // Must come before `fitting`, whose widths depend on the selected face.
  cairo_select_font_face(cr, font.c_str(), CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  const double size = number(op, "size", 24, scope);
  const double x = required(op, "x", scope), y = required(op, "y", scope);
  const double maxWidth = number(op, "maxWidth", 0, scope);
  const auto fitting = [&](const std::string& line) {
    const double width = inkedWidth(cr, line, size);
    return maxWidth <= 0 || width <= maxWidth ? size : size * maxWidth / width;
  };
  const double oneLine = fitting(text);
  if (oneLine >= size * kSmallestTextScale) {
    cairo_set_font_size(cr, oneLine);
    textLine(cr, text, x, y, op);
    return;
  }
  const auto halves = splitInTwo(text);
  if (!halves) throw std::runtime_error("\"" + text + "\" does not fit its maxWidth");
  // Both lines share the smaller size so that they look like one label.
  const double twoLines = std::min(fitting(halves->first), fitting(halves->second));
  if (twoLines < size * kSmallestTextScale) {
    throw std::runtime_error("\"" + text + "\" does not fit its maxWidth on two lines");
  }
  cairo_set_font_size(cr, twoLines);
  // At size 20 the baselines lie 11 above and 11 below y, 22 apart.
  const double gap = twoLines * 0.55;  // half the distance between the two baselines
  textLine(cr, halves->first, x, y - gap, op);
  textLine(cr, halves->second, x, y + gap, op);
}

}  // namespace

bool isShape(const std::string& kind) { return shapeMembers().count(kind) > 0; }

bool isOpenShape(const std::string& kind) { return kind == "line"; }

// `kind` must be in the table, since `at` throws a plain lookup error otherwise; call `isShape`
// first.
void checkShapeMembers(const Json& op, const std::string& kind, const std::string& what) {
  static const Members common = {"op",      "translate", "rotate", "scale",  "origin",
                                 "opacity", "if",        "fill",   "stroke", "width",
                                 "cap",     "join",      "dash",   "shadow"};
  const Members& own = shapeMembers().at(kind);
  for (const auto& [key, value] : op.items()) {
    if (std::find(common.begin(), common.end(), key) == common.end() &&
        std::find(own.begin(), own.end(), key) == own.end()) {
      throw std::runtime_error(what + ": unknown member \"" + key + "\"");
    }
  }
}

void appendShapePath(cairo_t* cr, const Json& op, const std::string& kind, const Scope& scope) {
  if (kind == "rect") {
    roundedRect(cr, number(op, "x", 0, scope), number(op, "y", 0, scope), required(op, "w", scope),
                required(op, "h", scope), number(op, "r", 0, scope));
  } else if (kind == "circle") {
    double r = required(op, "r", scope);
    ellipsePath(cr, required(op, "cx", scope), required(op, "cy", scope), r, r);
  } else if (kind == "ellipse") {
    ellipsePath(cr, required(op, "cx", scope), required(op, "cy", scope), required(op, "rx", scope),
                required(op, "ry", scope));
  } else if (kind == "polygon") {
    polygonPath(cr, readPoints(op, scope), number(op, "r", 0, scope));
  } else if (kind == "star") {
    polygonPath(cr, starPoints(op, scope), number(op, "r", 0, scope));
  } else if (kind == "arc") {
    arcPath(cr, op, scope);
  } else if (kind == "line") {
    // Left open: no line is drawn back to the first point.
    Points pts = readPoints(op, scope);
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
  } else if (kind == "path") {
    appendSvgPath(cr, op.value("d", ""));
  } else if (kind == "text") {
    textPath(cr, op, scope);
  }
}

}  // namespace artgen
