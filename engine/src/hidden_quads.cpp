// Hidden quads: one walk from the topmost quad down, keeping the parts of the screen that the
// opaque upright quads seen so far cover; a quad inside one of them is dropped.

#include "stage/hidden_quads.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "stage/draw_list.h"
#include "stage/texture.h"

namespace stage {

namespace {

Rect boxOf(const DrawQuad& q) {
  float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
  for (const Vec2& c : q.corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// How far past an edge of a picture's opaque interior a renderer may read texels: a filtered
// sample reaches the next texel, and the part of the picture a copy shows is rounded to whole
// texels.
constexpr float kFilterReach = 2;

// The opaque interior of the picture `q` draws, taken in by kFilterReach texels where its
// edges lie inside the picture (at the picture's edges there is nothing further to read), and
// cut to the part `q` shows: in 0..1 texture coordinates, or nothing.
std::optional<Rect> opaquePartShown(const DrawQuad& q) {
  const Texture& t = *q.texture;
  const Size size = t.size();
  const Rect& in = t.opaqueInterior();
  if (in.size.width <= 0 || in.size.height <= 0 || q.uv.size.width <= 0 || q.uv.size.height <= 0) {
    return std::nullopt;
  }
  const auto takenIn = [](float lo, float hi, float side, float& u0, float& u1) {
    u0 = (lo > 0 ? lo + kFilterReach : 0) / side;
    u1 = (hi < side ? hi - kFilterReach : side) / side;
  };
  float u0, u1, v0, v1;
  takenIn(in.minX(), in.maxX(), size.width, u0, u1);
  takenIn(in.minY(), in.maxY(), size.height, v0, v1);
  u0 = std::max(u0, q.uv.minX()), u1 = std::min(u1, q.uv.maxX());
  v0 = std::max(v0, q.uv.minY()), v1 = std::min(v1, q.uv.maxY());
  if (!(u0 < u1 && v0 < v1)) return std::nullopt;
  return Rect{{u0, v0}, {u1 - u0, v1 - v0}};
}

// Where on screen every pixel the quad draws replaces what was under it, or nothing: a solid
// colour or a picture drawn upright, at alpha 255 and not additive (a tint of the colours
// keeps the alpha); all of a picture known to be opaque, else the part of its opaque interior
// that the quad shows.
std::optional<Rect> coverOf(const DrawQuad& q, const Rect& box) {
  if (!q.axisAligned || q.additive || q.color.a != 255) return std::nullopt;
  if (!q.texture || q.texture->isKnownOpaque()) return box;
  const std::optional<Rect> part = opaquePartShown(q);
  if (!part) return std::nullopt;
  // Upright: u runs from the left edge to the right, v from the top edge down; an edge of the
  // part at an edge of what the quad shows is that edge of the box exactly.
  const Rect& uv = q.uv;
  const auto along = [](float u, float from, float length) {
    if (u <= from) return 0.0f;
    return u >= from + length ? 1.0f : (u - from) / length;
  };
  const float x0 = std::lerp(box.minX(), box.maxX(), along(part->minX(), uv.minX(), uv.size.width));
  const float x1 = std::lerp(box.minX(), box.maxX(), along(part->maxX(), uv.minX(), uv.size.width));
  const float y1 =
      std::lerp(box.maxY(), box.minY(), along(part->minY(), uv.minY(), uv.size.height));
  const float y0 =
      std::lerp(box.maxY(), box.minY(), along(part->maxY(), uv.minY(), uv.size.height));
  return Rect{{x0, y0}, {x1 - x0, y1 - y0}};
}

// `inner` (grown by `margin`) inside `outer`. NaN corners are inside nothing.
bool inside(const Rect& inner, const Rect& outer, float margin) {
  return inner.minX() - margin >= outer.minX() && inner.maxX() + margin <= outer.maxX() &&
         inner.minY() - margin >= outer.minY() && inner.maxY() + margin <= outer.maxY();
}

}  // namespace

HiddenQuads cullHiddenQuads(DrawList& list, float margin) {
  auto& quads = list.quads();
  auto& scratch = list.visitScratch();
  scratch.covers.clear();
  scratch.hidden.assign(quads.size(), false);
  HiddenQuads dropped;
  for (std::size_t i = quads.size(); i-- > 0;) {
    const DrawQuad& q = quads[i];
    if (q.color.a == 0) {
      scratch.hidden[i] = true;
      ++dropped.invisible;
      continue;
    }
    const Rect box = boxOf(q);
    const bool hidden = std::any_of(scratch.covers.begin(), scratch.covers.end(),
                                    [&](const Rect& c) { return inside(box, c, margin); });
    if (hidden) {
      scratch.hidden[i] = true;
      ++dropped.covered;
    } else if (const auto cover = coverOf(q, box);
               cover && cover->size.width > 2 * margin && cover->size.height > 2 * margin) {
      scratch.covers.push_back(*cover);
    }
  }
  if (dropped.invisible + dropped.covered == 0) return dropped;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < quads.size(); ++i) {
    if (scratch.hidden[i]) continue;
    if (kept != i) quads[kept] = std::move(quads[i]);
    ++kept;
  }
  quads.erase(quads.begin() + static_cast<std::ptrdiff_t>(kept), quads.end());
  return dropped;
}

}  // namespace stage
