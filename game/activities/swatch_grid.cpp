/*
 * Keeps the numbered swatch nodes in index order, so a list position is the index given to choose.
 * Call lookUp before tap or swatch; calling it again replaces the list.
 */
#include "activities/swatch_grid.h"

#include "activities/activity_names.h"
#include "stage/node.h"

namespace stablestyle {

void SwatchGrid::lookUp(stage::Node* grid, const char* swatchName, int count) {
  swatches_.clear();
  for (int j = 0; j < count; ++j) {
    swatches_.push_back(grid->lookup(activity_names::indexed(swatchName, j)));
  }
}

void SwatchGrid::tap(stage::Vec2 worldPoint, const std::function<void(int)>& choose) const {
  for (std::size_t j = 0; j < swatches_.size(); ++j) {
    if (swatches_[j]->hitTest(worldPoint)) choose(static_cast<int>(j));
  }
}

}  // namespace stablestyle
