// Hidden quads: one walk from the topmost quad down, keeping the boxes of the opaque upright
// quads seen so far; a quad inside one of them is dropped.

#include "stage/hidden_quads.h"

#include <algorithm>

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

// Whether every pixel the quad draws replaces what was under it.
bool covers(const DrawQuad& q) {
  if (!q.axisAligned || q.additive || q.color.a != 255) return false;
  return !q.texture || q.texture->isKnownOpaque();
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
    } else if (covers(q) && box.size.width > 2 * margin && box.size.height > 2 * margin) {
      scratch.covers.push_back(box);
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
