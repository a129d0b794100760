#pragma once
// The per-scene values of the item grid and the snapshot: one row for each of the two scenes
// that have them. The grid and snapshot code takes a row; nothing in it switches on the scene.

#include <array>

#include "stage/geometry.h"

namespace stablestyle {

struct ItemGridValues {
  // Folder prefix of each category's pictures (thumbnails in its "Small/" folder).
  std::array<const char*, 4> folders;
  // The three thumbnails of a page, in the grid node's space; slot 0 is the top one.
  std::array<stage::Vec2, 3> slotPositions;
  // Whether the camera hides the next button and save and close show it again (the scene
  // without a next scene never shows it).
  bool snapshotHidesNextButton;
  // Seconds from the start of play to the call to choose a category and the categories armed.
  double categoriesAfter;
};

inline constexpr ItemGridValues kMakeUpGrid{
    .folders = {"MakeUp/Appleditem1/", "MakeUp/Appleditem2/", "MakeUp/Appleditem3/",
                "MakeUp/Appleditem4/"},
    .slotPositions = {{{88.74f, 361.33f}, {88.74f, 246.14f}, {88.74f, 130.95f}}},
    .snapshotHidesNextButton = true,
    .categoriesAfter = 1.0,
};

inline constexpr ItemGridValues kDressUpGrid{
    .folders = {"DressUp/Applieditem1/", "DressUp/Applieditem2/", "DressUp/Applieditem3/",
                "DressUp/Applieditem4/"},
    .slotPositions = {{{55.96f, 366.96f}, {55.96f, 243.87f}, {55.96f, 120.77f}}},
    .snapshotHidesNextButton = false,
    .categoriesAfter = 1.5,
};

}  // namespace stablestyle
