// A bar that shows part of its sprite's picture: along each axis the shown share is
// (1 - rate) + rate * percentage, placed so that it grows out of the midpoint.

#include "stage/progress_bar.h"

#include <algorithm>

#include "stage/draw_list.h"
#include "stage/sprite.h"

namespace stage {

std::shared_ptr<ProgressBar> ProgressBar::create(std::shared_ptr<Sprite> sprite) {
  auto bar = std::make_shared<ProgressBar>();
  if (!bar->init()) return nullptr;
  if (sprite) bar->setContentSize(sprite->contentSize());
  bar->sprite_ = std::move(sprite);
  return bar;
}

ProgressBar::ProgressBar() { setAnchorPoint({0.5f, 0.5f}); }

void ProgressBar::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

namespace {

// Shown share and its start, both in 0..1 of one axis.
struct Span {
  float start, length;
};

Span spanOf(float midpoint, float rate, float progress) {
  const float r = std::clamp(rate, 0.0f, 1.0f);
  const float length = (1 - r) + r * progress;
  return {std::clamp(midpoint, 0.0f, 1.0f) * (1 - length), length};
}

}  // namespace

Rect ProgressBar::shownRect() const {
  const Size s = contentSize();
  const Span x = spanOf(midpoint_.x, rate_.x, percentage_ / 100);
  const Span y = spanOf(midpoint_.y, rate_.y, percentage_ / 100);
  return {{x.start * s.width, y.start * s.height}, {x.length * s.width, y.length * s.height}};
}

void ProgressBar::draw(DrawList& out, const Affine& world, Color4 color) const {
  if (!sprite_ || !sprite_->texture()) return;
  const Size s = contentSize();
  const Rect shown = shownRect();
  if (shown.size.width <= 0 || shown.size.height <= 0) return;
  // Texture coordinates have their origin at the top left.
  const Rect uv{{shown.minX() / s.width, 1 - shown.maxY() / s.height},
                {shown.size.width / s.width, shown.size.height / s.height}};
  const Color3 tint = sprite_->color();
  const Color4 c{mulChannel(color.r, tint.r), mulChannel(color.g, tint.g),
                 mulChannel(color.b, tint.b), mulChannel(color.a, sprite_->opacity())};
  out.addTextured(sprite_->texture(), shown, world, c, uv);
}

}  // namespace stage
