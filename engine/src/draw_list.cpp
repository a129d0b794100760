// Quads of a frame's draw list.

#include "stage/draw_list.h"

namespace stage {

void DrawList::addSolid(const Rect& r, Color4 color) {
  DrawQuad q;
  q.corners[0] = {r.minX(), r.minY()};
  q.corners[1] = {r.maxX(), r.minY()};
  q.corners[2] = {r.maxX(), r.maxY()};
  q.corners[3] = {r.minX(), r.maxY()};
  q.color = color;
  q.axisAligned = true;
  quads_.push_back(std::move(q));
}

void DrawList::addTextured(std::shared_ptr<const Texture> tex, const Rect& local,
                           const Affine& world, Color4 color, Rect uv) {
  DrawQuad q;
  q.texture = std::move(tex);
  q.corners[0] = world.apply({local.minX(), local.minY()});
  q.corners[1] = world.apply({local.maxX(), local.minY()});
  q.corners[2] = world.apply({local.maxX(), local.maxY()});
  q.corners[3] = world.apply({local.minX(), local.maxY()});
  q.uv = uv;
  q.color = color;
  // Only an unrotated, unmirrored mapping may take a renderer's plain rectangle path.
  q.axisAligned = world.b == 0 && world.c == 0 && world.a > 0 && world.d > 0;
  quads_.push_back(std::move(q));
}

}  // namespace stage
