/*
 * Shows a list of picture files as pages of thumbnails and one of them enlarged. Opening or
 * deleting reads the list anew, and showPage then rebuilds the thumbnails from it. The index in
 * viewed is the mode switch: -1 sends taps to the grid, any other value to the enlarged picture,
 * and it must stay a valid index into pictureFiles while set. For that reason the enlarged picture
 * is closed whenever the list is replaced, before the page is drawn again.
 */
#include "app/snapshot_album.h"

#include <algorithm>

#include "services/album_files.h"
#include "services/grown_up_names.h"
#include "services/panel_parts.h"
#include "services/parental_gate.h"
#include "stage/sprite.h"
#include "stage/stage.h"

namespace stablestyle {

using namespace grown_up_names;

namespace {

constexpr stage::Vec2 kCentre{480, 320};
// Slots left to right, the top row first.
constexpr std::array<stage::Vec2, SnapshotAlbum::kSlotsPerPage> kSlotPositions = {
    {{215, 405}, {480, 405}, {745, 405}, {215, 220}, {480, 220}, {745, 220}}};
constexpr stage::Size kThumbnailBox{204, 136};
constexpr stage::Vec2 kPrevPosition{55, 312};
constexpr stage::Vec2 kNextPosition{905, 312};
constexpr stage::Vec2 kCrossPosition{905, 585};
constexpr stage::Vec2 kViewFramePosition{470, 340};
constexpr stage::Size kViewPictureBox{700, 460};
constexpr stage::Vec2 kDeletePosition{470, 46};
// Well apart from the bin, so that a second tap on the bin is no confirmation.
constexpr stage::Vec2 kConfirmDeletePosition{700, 46};
// The enlarged picture covers the thumbnails, and the cross lies above both because it serves the
// grid and the picture alike.
constexpr int kBackdropZ = 0;
constexpr int kGridZ = 1;
constexpr int kThumbnailZ = 2;
constexpr int kViewZ = 3;
constexpr int kCrossZ = 4;

// The scale that fits a picture of `size` into `box`, keeping its shape.
float fitScale(stage::Size size, stage::Size box) {
  // An empty size would divide by zero, so it keeps its scale.
  if (size.width <= 0 || size.height <= 0) return 1;
  // The tighter side decides: 1020 x 340 in the box 204 x 136 gives min(0.2, 0.4) = 0.2, shown as
  // 204 x 68. Pictures smaller than the box are enlarged.
  return std::min(box.width / size.width, box.height / size.height);
}

}  // namespace

std::shared_ptr<SnapshotAlbum> SnapshotAlbum::create(stage::Stage& stage, Music& sound) {
  return stage::createNode<SnapshotAlbum>(stage, sound);
}

bool SnapshotAlbum::init() {
  if (!initPanel(kAlbumLayerName)) return false;
  albumBackdrop = addPart(kAlbumBackdropPicture, "albumBackdrop", kCentre, kBackdropZ);
  albumEmpty = addPart(kAlbumEmptyPicture, "albumEmpty", kCentre, kGridZ);
  for (int slot = 0; slot < kSlotsPerPage; ++slot) {
    albumSlots[slot] = addPart(kAlbumSlotPicture, ("albumSlot" + std::to_string(slot)).c_str(),
                               kSlotPositions[slot], kGridZ);
  }
  albumPrev = addPart(kAlbumPrevPicture, "albumPrev", kPrevPosition, kGridZ);
  albumNext = addPart(kAlbumNextPicture, "albumNext", kNextPosition, kGridZ);
  albumCross = addPart(kCrossPicture, "albumCross", kCrossPosition, kCrossZ);

  // One parent for the frame, the picture and both delete buttons, so that a single setVisible
  // shows or hides them together.
  auto view = stage::Node::create();
  view->setName("pictureView");
  view->setVisible(false);
  pictureView = view.get();
  addChild(view, kViewZ);
  addNamedSprite(stage_, pictureView, kAlbumViewFramePicture, "viewFrame", kViewFramePosition);
  auto picture = stage::Sprite::create();
  picture->setName("viewPicture");
  picture->setPosition(kViewFramePosition);
  viewPicture = picture.get();
  pictureView->addChild(picture, 1);
  albumDelete =
      addNamedSprite(stage_, pictureView, kAlbumDeletePicture, "albumDelete", kDeletePosition, 1);
  albumConfirmDelete = addNamedSprite(stage_, pictureView, kAlbumConfirmDeletePicture,
                                      "albumConfirmDelete", kConfirmDeletePosition, 1);
  albumConfirmDelete->setVisible(false);
  return true;
}

int SnapshotAlbum::pageCount() const {
  const int count = static_cast<int>(pictureFiles.size());
  // Rounds up: 6 pictures give 11 / 6 = 1 page, 7 give 12 / 6 = 2. An empty album still counts as
  // one page, which keeps the clamp in showPage valid and the paging in gridTaps from dividing by
  // zero.
  return std::max(1, (count + kSlotsPerPage - 1) / kSlotsPerPage);
}

// The pictures are read from their files again: numbers freed by a deletion are taken again.
void SnapshotAlbum::open() {
  stage_.textures().removeAll();
  pictureFiles = albumPictures(stage_);
  show();
  closePicture();
  showPage(0);
}

void SnapshotAlbum::showPage(int page) {
  // The clamp matters after a deletion: with 7 pictures and page 1 shown, deleting the seventh
  // leaves one page, so page 0 is shown instead.
  currentPage = std::clamp(page, 0, pageCount() - 1);
  clearThumbnails();
  const bool several = pageCount() > 1;
  albumPrev->setVisible(several);
  albumNext->setVisible(several);
  albumEmpty->setVisible(pictureFiles.empty());
  for (int slot = 0; slot < kSlotsPerPage; ++slot) {
    // Slot 2 of page 1 is picture 1 * 6 + 2 = 8. Slots past the end of the list lose their frame
    // and keep a null thumbnail.
    const std::size_t index = static_cast<std::size_t>(currentPage * kSlotsPerPage + slot);
    albumSlots[slot]->setVisible(index < pictureFiles.size());
    if (index >= pictureFiles.size()) continue;
    auto thumb = stage::Sprite::create(stage_, pictureFiles[index]);
    thumb->setName("albumThumb" + std::to_string(slot));
    thumb->setPosition(kSlotPositions[slot]);
    thumb->setScale(fitScale(thumb->contentSize(), kThumbnailBox));
    albumThumbs[slot] = thumb.get();
    addChild(thumb, kThumbnailZ);
  }
}

void SnapshotAlbum::clearThumbnails() {
  // Taken by reference so that the null lands in the array; gridTaps relies on it to skip empty
  // slots.
  for (stage::Sprite*& thumb : albumThumbs) {
    if (thumb != nullptr) removeChild(thumb);
    thumb = nullptr;
  }
}

// The index is not checked here: gridTaps passes only that of a slot with a thumbnail, which
// exists only for a listed picture.
void SnapshotAlbum::showPicture(int index) {
  viewed = index;
  viewPicture->setTexture(pictureFiles[static_cast<std::size_t>(index)]);
  // Comes after setTexture, because the scale is worked out from the new picture's size.
  viewPicture->setScale(fitScale(viewPicture->contentSize(), kViewPictureBox));
  albumConfirmDelete->setVisible(false);
  pictureView->setVisible(true);
}

void SnapshotAlbum::closePicture() {
  viewed = -1;
  albumConfirmDelete->setVisible(false);
  pictureView->setVisible(false);
}

void SnapshotAlbum::close() {
  closePicture();
  clearThumbnails();
  hide();
}

void SnapshotAlbum::tapAt(stage::Vec2 point) {
  // The grid stays visible behind the enlarged picture, so its buttons must not be tested while
  // one is shown.
  if (viewed >= 0) {
    pictureTaps(point);
  } else {
    gridTaps(point);
  }
}

bool SnapshotAlbum::gridTaps(stage::Vec2 point) {
  if (albumCross->hitTestWhileVisible(point)) {
    tapSound();
    close();
    return true;
  }
  const int pages = pageCount();
  if (albumNext->hitTestWhileVisible(point)) {
    tapSound();
    // Wraps forward: from page 2 of 3, 3 % 3 = 0.
    showPage((currentPage + 1) % pages);
    return true;
  }
  if (albumPrev->hitTestWhileVisible(point)) {
    tapSound();
    // Adding pages first keeps the value from going negative: from page 0 of 3, (0 + 3 - 1) % 3 =
    // 2, while -1 % 3 would be -1 in C++.
    showPage((currentPage + pages - 1) % pages);
    return true;
  }
  for (int slot = 0; slot < kSlotsPerPage; ++slot) {
    if (albumThumbs[slot] != nullptr && albumThumbs[slot]->hitTestWhileVisible(point)) {
      tapSound();
      showPicture(currentPage * kSlotsPerPage + slot);
      return true;
    }
  }
  return false;
}

bool SnapshotAlbum::pictureTaps(stage::Vec2 point) {
  if (albumCross->hitTestWhileVisible(point)) {
    tapSound();
    closePicture();
    return true;
  }
  // The bin only offers the confirmation (a second tap on it takes the offer back); the
  // separate confirmation button deletes, after the gate when that is on.
  if (albumDelete->hitTestWhileVisible(point)) {
    tapSound();
    albumConfirmDelete->setVisible(!albumConfirmDelete->isVisible());
    return true;
  }
  if (albumConfirmDelete->hitTestWhileVisible(point)) {
    tapSound();
    albumConfirmDelete->setVisible(false);
    // The name is copied because viewed may have changed by the time the answer comes.
    const std::string file = pictureFiles[static_cast<std::size_t>(viewed)];
    askGrownUp(stage_, [this, file] {
      // Deletes only if the same picture is still shown; the test for -1 comes first, since it is
      // no index.
      if (viewed < 0 || pictureFiles[static_cast<std::size_t>(viewed)] != file) return;
      deleteShownPicture();
    });
    return true;
  }
  return false;
}

void SnapshotAlbum::deleteShownPicture() {
  // Needs viewed to be valid, and must read the name before the list is replaced.
  removeFromAlbum(stage_, pictureFiles[static_cast<std::size_t>(viewed)]);
  pictureFiles = albumPictures(stage_);
  closePicture();
  showPage(currentPage);
}

void SnapshotAlbum::onBackKey() {
  tapSound();
  if (viewed >= 0) {
    closePicture();
  } else {
    close();
  }
}

}  // namespace stablestyle
