#pragma once
// The snapshot album over the main menu: the pictures the make-up and dress-up snapshots left
// in the album (services/album_files.h), newest first, six a page in a 3 x 2 grid with arrows
// that page round; a tap on a thumbnail shows the picture full size with a bin, which offers a
// second, separate button that deletes it (after the parental gate when that is on). The cross and
// the back key go back one step: from the full-size picture to the grid, from the grid to the main
// menu. While open the album takes every touch (nothing below sees one); under the touch lock it
// does nothing with them. Each tap that does something plays the selection sound through the sound
// service of the screen below.
//
// Names a script can aim at: `albumCross`, `albumNext`, `albumPrev`, `albumDelete`,
// `albumConfirmDelete`, the thumbnails "albumThumb" + slot (0..5 on the page shown, left to
// right, top row first).
// The album is made closed and stays attached when closed; open() shows it.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/menu_panel.h"
#include "stage/geometry.h"

namespace stage {
class Node;
class Sprite;
class Stage;
}  // namespace stage

namespace stablestyle {

class Music;

class SnapshotAlbum : public MenuPanel {
 public:
  static constexpr int kSlotsPerPage = 6;

  // A closed album on `stage` whose taps sound through `sound`.
  static std::shared_ptr<SnapshotAlbum> create(stage::Stage& stage, Music& sound);
  SnapshotAlbum(stage::Stage& stage, Music& sound) : MenuPanel(stage, sound) {}

  bool init() override;
  // Reads the album folder anew and shows its first page.
  void open();
  // The index (0 = newest) of the picture shown full size, or -1.
  int viewedPicture() const { return viewed; }
  int pageShown() const { return currentPage; }
  int pageCount() const;
  const std::vector<std::string>& pictures() const { return pictureFiles; }

  void onBackKey() override;

 protected:
  void tapAt(stage::Vec2 worldPoint) override;

 private:
  void showPage(int page);
  void clearThumbnails();
  void showPicture(int index);
  void closePicture();
  void close();
  void deleteShownPicture();
  bool gridTaps(stage::Vec2 point);
  bool pictureTaps(stage::Vec2 point);

  int currentPage = 0;
  int viewed = -1;
  std::vector<std::string> pictureFiles;

  stage::Sprite* albumBackdrop = nullptr;
  stage::Sprite* albumEmpty = nullptr;
  stage::Sprite* albumNext = nullptr;
  stage::Sprite* albumPrev = nullptr;
  stage::Sprite* albumCross = nullptr;
  std::array<stage::Sprite*, kSlotsPerPage> albumSlots{};
  std::array<stage::Sprite*, kSlotsPerPage> albumThumbs{};
  stage::Node* pictureView = nullptr;
  stage::Sprite* viewPicture = nullptr;
  stage::Sprite* albumDelete = nullptr;
  stage::Sprite* albumConfirmDelete = nullptr;
};

}  // namespace stablestyle
