// The item grid of the make-up and dress-up scenes: its construction, opening on a category,
// paging with wrap-around, closing, and the pick of a shown thumbnail.

#include "activities/item_grid_scene.h"

#include "activities/timed_steps.h"
#include "services/music_names.h"
#include "stage/node.h"
#include "stage/sprite.h"

namespace stablestyle {

using namespace item_grid_names;

// Only a reference to `grid` is kept, and buildItemGrid() and startPlay() read it later, so the
// row must outlive the scene.
ItemGridScene::ItemGridScene(stage::Stage& stage, const ActivityFrameValues& frame,
                             const ItemGridValues& grid)
    : ActivityScene(stage, frame), grid_(grid) {}

std::vector<std::string> ItemGridScene::requiredNodes() const {
  std::vector<std::string> paths = {kGridNode};
  for (int arrow : {kNextArrowIndex, kPrevArrowIndex}) {
    paths.push_back(std::string(kGridNode) + "/" + indexed(kGridArrowNode, arrow));
  }
  for (int i = 0; i < kCategoryCount; ++i) paths.push_back(indexed(kCategoryButtonNode, i));
  return paths;
}

// Leaves the counts and the sprites alone. The categories stay disabled until the timed step in
// startPlay() enables them.
void ItemGridScene::resetGridState() {
  categoryEnabled.fill(false);
  currentPage = 0;
  selectedCategory = 0;
  selectedItem = 0;
  itemPickArmed = false;
}

void ItemGridScene::startPlay() {
  TimedSteps(this)
      .after(grid_.categoriesAfter,
             [this] {
               playRoot(kCategoriesCallAnimation, true);
               categoryEnabled.fill(true);
             })
      .run();
}

// `n` counts from 1 while `selectedItem` counts from 0: item 11 uses "12.png" in its category's
// folder.
std::string ItemGridScene::itemPicture(int category, int n) const {
  return itemFolders[category] + std::to_string(n) + ".png";
}

std::string ItemGridScene::thumbnail(int category, int n) const {
  return thumbnailPicture(itemFolders[category], n);
}

void ItemGridScene::buildItemGrid() {
  gridNode = sceneRoot->lookup(kGridNode);
  if (gridNode != nullptr) {
    gridNextArrow = gridNode->lookup(indexed(kGridArrowNode, kNextArrowIndex));
    gridPrevArrow = gridNode->lookup(indexed(kGridArrowNode, kPrevArrowIndex));
  }
  for (int i = 0; i < kCategoryCount; ++i) {
    categoryButtons[i] = sceneRoot->lookup(indexed(kCategoryButtonNode, i));
  }
  // The counts are 0 until here, and arrowTap() divides by `pageCount`, so no tap may be handled
  // before this method has run.
  categoryCount = kCategoryCount;
  pageCount = kPageCount;
  slotsPerPage = kSlotsPerPage;
  // Folders come first because thumbnail() builds its path from `itemFolders`.
  for (int c = 0; c < categoryCount; ++c) itemFolders[c] = grid_.folders[c];
  for (int c = 0; c < categoryCount; ++c) {
    for (int q = 0; q < pageCount; ++q) {
      for (int s = 0; s < slotsPerPage; ++s) {
        // Items are numbered across pages: page 2, slot 1 gives 2 * 3 + 1 + 1 = 8, and the last
        // slot of page 3 gives 12.
        auto sprite = stage::Sprite::create(stage(), thumbnail(c, q * slotsPerPage + s + 1));
        sprite->setName(thumbnailName(c, q, s));
        sprite->setPosition(grid_.slotPositions[s]);
        // The table holds a plain pointer; ownership passes to the grid node through addChild().
        itemSprites[c][q][s] = sprite.get();
        if (gridNode != nullptr) gridNode->addChild(sprite, kThumbnailZ);
      }
    }
  }
}

void ItemGridScene::hideAllThumbnails() {
  for (int c = 0; c < categoryCount; ++c) {
    for (int q = 0; q < pageCount; ++q) {
      for (int s = 0; s < slotsPerPage; ++s) itemSprites[c][q][s]->setVisible(false);
    }
  }
}

// Hiding everything first means the old page need not be known, whether the page or the category
// has changed.
void ItemGridScene::gridFun() {
  hideAllThumbnails();
  for (int s = 0; s < slotsPerPage; ++s) {
    stopAllEffect();
    itemSprites[selectedCategory][currentPage][s]->setVisible(true);
  }
}

void ItemGridScene::gridFunOut() {
  hideAllThumbnails();
  if (gridNode != nullptr) gridNode->setVisible(false);
}

// The first enabled, visible button under the point wins.
bool ItemGridScene::categoryTap(stage::Vec2 worldPoint) {
  for (int i = 0; i < kCategoryCount; ++i) {
    stage::Node* button = categoryButtons[i];
    if (!categoryEnabled[i] || button == nullptr || !button->hitTestWhileVisible(worldPoint)) {
      continue;
    }
    selectedCategory = i;
    if (gridNode != nullptr) gridNode->setVisible(true);
    gridFun();  // the page stays, even when the category changes
    // Must follow gridFun(), which stops all effects and would cut this sound off.
    playEffect(music_names::kSelectionSound, false);
    // A pick disarms the grid, and only a category tap arms it again; paging with the arrows does
    // not.
    itemPickArmed = true;
    return true;
  }
  return false;
}

// No sound for an arrow. The arrows answer by their own visibility, not the grid's.
bool ItemGridScene::arrowTap(stage::Vec2 worldPoint) {
  if (gridNextArrow != nullptr && gridNextArrow->hitTestWhileVisible(worldPoint)) {
    // With four pages, 3 goes to 4 % 4 = 0.
    currentPage = (currentPage + 1) % pageCount;
    gridFun();
    return true;
  }
  if (gridPrevArrow != nullptr && gridPrevArrow->hitTestWhileVisible(worldPoint)) {
    // Page 0 is handled apart because -1 % 4 is -1 in C++, not 3.
    currentPage = currentPage == 0 ? pageCount - 1 : currentPage - 1;
    gridFun();
    return true;
  }
  return false;
}

bool ItemGridScene::gridTaps(stage::Vec2 worldPoint) {
  return categoryTap(worldPoint) || arrowTap(worldPoint);
}

bool ItemGridScene::thumbnailPick(stage::Vec2 scenePoint, stage::Vec2 worldPoint) {
  if (!itemPickArmed || gridNode == nullptr) return false;
  for (int q = 0; q < pageCount; ++q) {
    for (int s = 0; s < slotsPerPage; ++s) {
      // Every page is searched, but gridFun() leaves only the current page's sprites visible, so a
      // hit has `q` equal to `currentPage`.
      const stage::Sprite* sprite = itemSprites[selectedCategory][q][s];
      if (!sprite->hitTestWhileVisible(worldPoint)) continue;
      itemPickArmed = false;
      // Page 1, slot 2 gives 1 * 3 + 2 = 5, whose picture number is 6. It is set before pickUp()
      // so that the holder's pick code can read the new item.
      selectedItem = q * slotsPerPage + s;
      pickUp(itemHolder(), scenePoint);
      gridFunOut();
      return true;
    }
  }
  return false;
}

}  // namespace stablestyle
