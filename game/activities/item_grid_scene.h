#pragma once
// An activity scene with the paged item grid and the snapshot: the base of the make-up and the
// dress-up scenes, which differ here only in their row of ItemGridValues.
//
// The grid: four category buttons "btn0".."btn3" of the scene root open the grid node "grid";
// it shows three thumbnails of one page of the selected category, pages with its arrows
// "gridbtn1" (next) and "gridbtn2" (previous), wrapping around, and closes when a thumbnail is
// picked. The page stays when the category changes. Thumbnails are made in code, named
// "thumb" + category + "-" + page + "-" + slot.
// The snapshot: the camera button locks touch, hides the buttons and the grid and captures the
// screen into "GalleryImageName.png" in the writable directory; on success the frame of
// "snapShot.csb" plays "snap" with the picture in it, a numbered copy goes into the snapshot
// album (services/album_files.h) and touch comes back 3.5 s later; its
// "save" and "cross" buttons play "snapOut" and bring the buttons back.
//
// How a scene uses it:
//   class GamePlayScenceDressUp : public ItemGridScene {
//     explicit GamePlayScenceDressUp(stage::Stage& stage)
//         : ItemGridScene(stage, kDressUpFrame, kDressUpGrid) {}
//     void initActivity() override {  // the scene's own part of the initialisation
//       resetGridState();             // categories disabled, page, category and item 0
//       ...                           // its own nodes
//       buildItemGrid();              // looks up the grid, its arrows and "btn0".."btn3"
//     }
//     // startPlay: the grid's own (the categories' call and the categories armed)
//     bool touchDownPlay(Vec2 p, Vec2 world) override {       // its own order of the steps
//       if (snapshotButtonTaps(world)) return false;          // save, then close
//       if (gridTaps(world)) return false;                     // category, then arrows
//       thumbnailPick(p, world);                               // picks itemHolder() up
//       return true;
//     }
//     HeldObject& itemHolder() override { ... }  // what carries the picked item
//   };
// The frame's camera test calls cameraTap(); the snapshot frame is built in loadExtras() (a
// scene that overrides it calls ItemGridScene::loadExtras() first). The picked item is
// `selectedItem` (0..11) of `selectedCategory` (0..3); its picture is
// itemPicture(category, n) with n = selectedItem + 1.
//
// Assets: "snapShot.csb", the grid's shared pictures ("itemGrid/..."), the snapshot's sounds
// and the praise sounds "sounds/Exp/0..10.mp3" are in assets/recipes/snapshot.json.

#include <array>
#include <string>
#include <vector>

#include "activities/activity_scene.h"
#include "activities/item_grid_names.h"
#include "activities/item_grid_values.h"

namespace stage {
class Node;
class Sprite;
class Timeline;
}  // namespace stage

namespace stablestyle {

class ItemGridScene : public ActivityScene {
 public:
  ItemGridScene(stage::Stage& stage, const ActivityFrameValues& frame, const ItemGridValues& grid);

  // Shows the current page of the selected category.
  void gridFun();
  // Hides every thumbnail and the grid.
  void gridFunOut();
  // The capture's callback: the picture in the frame and touch back after 3.5 s on success,
  // touch back after 0.2 s on failure. `path` is not used: the picture is read from the
  // writable directory.
  void onScreenShot(bool succeeded, const std::string& path);

  int currentPageShown() const { return currentPage; }
  int selectedCategoryShown() const { return selectedCategory; }
  bool isItemPickArmed() const { return itemPickArmed; }

 protected:
  // The start of play: after the row's `categoriesAfter` seconds the root timeline loops its
  // call to choose a category and the categories take taps.
  void startPlay() override;
  // The held object that carries the picked item (`selectedCategory`, `selectedItem`); a
  // thumbnail pick picks it up through the frame's pick rule (ActivityScene::pickUp) before the
  // grid closes.
  virtual HeldObject& itemHolder() = 0;

  // The grid, its arrows and the category buttons; a scene adds its own nodes.
  std::vector<std::string> requiredNodes() const override;
  // Scene initialisation: categories disabled, page, category and item 0, nothing armed.
  void resetGridState();
  // Looks up the grid, its arrows and the category buttons, and makes the 4 x 4 x 3 thumbnails.
  void buildItemGrid();
  // The folder's picture of item n (1..12) of `category` ("Small/" + n for the thumbnail).
  std::string itemPicture(int category, int n) const;
  std::string thumbnail(int category, int n) const;

  // Touch-down steps; each returns true when it hit (the handler then ends unclaimed).
  bool categoryTap(stage::Vec2 worldPoint);
  bool arrowTap(stage::Vec2 worldPoint);
  // Category tap, then arrow tap.
  bool gridTaps(stage::Vec2 worldPoint);
  // Save tap, then close tap.
  bool saveTap(stage::Vec2 worldPoint);
  bool closeTap(stage::Vec2 worldPoint);
  bool snapshotButtonTaps(stage::Vec2 worldPoint);
  // Only while armed, only the shown sprites; true on a pick (the handler goes on either way).
  bool thumbnailPick(stage::Vec2 scenePoint, stage::Vec2 worldPoint);

  void cameraTap() override;
  void loadExtras() override;

  std::array<stage::Node*, item_grid_names::kCategoryCount> categoryButtons{};
  std::array<bool, item_grid_names::kCategoryCount> categoryEnabled{};
  int selectedItem = 0;
  bool itemPickArmed = false;
  int categoryCount = 0;
  int pageCount = 0;
  int slotsPerPage = 0;
  int currentPage = 0;
  int selectedCategory = 0;
  std::array<std::array<std::array<stage::Sprite*, item_grid_names::kSlotCapacity>,
                        item_grid_names::kPageCapacity>,
             item_grid_names::kCategoryCapacity>
      itemSprites{};
  stage::Node* gridNode = nullptr;
  stage::Node* gridNextArrow = nullptr;
  stage::Node* gridPrevArrow = nullptr;
  std::array<std::string, item_grid_names::kCategoryCapacity> itemFolders{};
  stage::Node* snapshotFrame = nullptr;
  stage::Sprite* snapshotPicture = nullptr;
  stage::Node* saveButton = nullptr;
  stage::Node* closeButton = nullptr;
  stage::Timeline* snapshotTimeline = nullptr;

 private:
  void hideAllThumbnails();
  // The buttons the camera hides and save and close show again.
  void setButtonsShown(bool shown);
  void buildSnapshotFrame();

  const ItemGridValues& grid_;
};

}  // namespace stablestyle
