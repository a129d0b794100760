#pragma once
// A grid of swatches the player chooses from (the cleaning's wall colours, the spa's hairstyles):
// the swatches named name + 0 .. count - 1 below the grid's node. A tap chooses every swatch it
// hits, by the node hit test, wherever the grid's animations have put it.

#include <functional>
#include <vector>

#include "stage/geometry.h"

namespace stage {
class Node;
}

namespace stablestyle {

class SwatchGrid {
 public:
  // Looks the swatches up below `grid` (a miss is recorded as the game's lookups are).
  void lookUp(stage::Node* grid, const char* swatchName, int count);
  // Calls `choose` with the index of each swatch that `worldPoint` hits, in index order.
  void tap(stage::Vec2 worldPoint, const std::function<void(int)>& choose) const;
  stage::Node* swatch(int index) const { return swatches_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<stage::Node*> swatches_;
};

}  // namespace stablestyle
