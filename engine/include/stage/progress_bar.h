#pragma once
// A horizontal progress bar: shows the part of its sprite's picture given by the percentage,
// growing from the midpoint at the change rate (x 1, y 0 for a left-to-right bar).

#include <memory>
#include <string>

#include "stage/node.h"

namespace stage {

class Sprite;

class ProgressBar : public Node {
 public:
  static std::shared_ptr<ProgressBar> create(std::shared_ptr<Sprite> sprite);
  ProgressBar();
  Sprite* sprite() const { return sprite_.get(); }
  // Point in 0..1 of the picture where the bar starts growing; default (0, 0).
  void setMidpoint(Vec2 m) { midpoint_ = m; }
  Vec2 midpoint() const { return midpoint_; }
  // Share of each axis that grows with the percentage; default (1, 0).
  void setBarChangeRate(Vec2 r) { rate_ = r; }
  Vec2 barChangeRate() const { return rate_; }
  // 0..100.
  void setPercentage(float p);
  float percentage() const { return percentage_; }
  // The shown part of the picture, in node space.
  Rect shownRect() const;

  void draw(DrawList& out, const Affine& world, Color4 color) const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Vec2 midpoint_{0, 0};
  Vec2 rate_{1, 0};
  float percentage_ = 0;
};

}  // namespace stage
