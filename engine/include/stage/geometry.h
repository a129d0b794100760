#pragma once
// Small value types of the design space: points, sizes, rectangles and affine transforms.
// Units are design points (960 x 640, origin bottom left); angles are degrees, clockwise.

#include <algorithm>
#include <cmath>

namespace stage {

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
  float width = 0;
  float height = 0;
  constexpr bool operator==(const Size&) const = default;
};

struct Rect {
  Vec2 origin;
  Size size;

  constexpr float minX() const { return origin.x; }
  constexpr float minY() const { return origin.y; }
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float maxY() const { return origin.y + size.height; }
  constexpr Vec2 center() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }
  // Edges count as inside, as the hit tests of the game expect; a box without area (a node
  // scaled to 0, an empty sprite) holds no point, not even on its edges.
  constexpr bool contains(Vec2 p) const {
    if (size.width <= 0 || size.height <= 0) return false;
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // True when the two rectangles overlap or share an edge.
  constexpr bool intersects(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
  }
  constexpr bool operator==(const Rect&) const = default;
};

// Column-vector affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Affine identity() { return {}; }
  static constexpr Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This transform after `inner`: (this * inner)(p) == this(inner(p)).
  constexpr Affine operator*(const Affine& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }
  constexpr Affine inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return identity();
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Axis-aligned box of the transformed rectangle.
  Rect applyToRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                       apply({r.maxX(), r.maxY()}), apply({r.minX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
      x0 = std::min(x0, q.x);
      x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y);
      y1 = std::max(y1, q.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
  }
  constexpr bool operator==(const Affine&) const = default;
};

}  // namespace stage
