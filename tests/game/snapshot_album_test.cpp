// The snapshot album: numbered copies of the captures in the writable directory's "album/",
// the newest 24 kept, nothing added by a failed capture; the album screen over the main menu
// with its pages of thumbnails (newest first), the full-size picture, the cross and the back
// key, the touch lock, and deleting (behind the parental gate when it is on).

#include "app/snapshot_album.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "services/album_files.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/album_pictures.h"
#include "support/dress_up_play.h"
#include "support/gate_keypad.h"
#include "support/shell_screen.h"

namespace {

namespace fs = std::filesystem;

using stagetest::fileNames;
using stagetest::kPicture37x23;
using stagetest::kPicture640x2;

std::vector<std::string> numbered(int from, int to) {
  std::vector<std::string> out;
  for (int n = from; n >= to; --n) out.push_back("snapshot" + std::to_string(n) + ".png");
  return out;
}

TEST(AlbumFiles, KeepsTheNewestTwentyFourAndLeavesOtherFilesAlone) {
  stagetest::HeadlessStage h;
  fs::create_directories(stablestyle::albumFolder(h.stage()));
  const std::string other = stablestyle::albumFolder(h.stage()) + "notes.txt";
  stagetest::writeFile(other, "not a picture");
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(stablestyle::keepInAlbum(h.stage(), i % 2 ? kPicture37x23 : kPicture640x2));
  }
  EXPECT_EQ(fileNames(stablestyle::albumPictures(h.stage())), numbered(30, 7));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_EQ(stagetest::readFile(stablestyle::albumPictures(h.stage()).front()),
            stagetest::readFile(kPicture37x23));

  EXPECT_FALSE(stablestyle::keepInAlbum(h.stage(), h.writableDir() + "no-such.png"));
  EXPECT_EQ(stablestyle::albumPictures(h.stage()).size(), 24u);
  EXPECT_EQ(
      fs::directory_iterator(stablestyle::albumFolder(h.stage()))->path().extension() == ".part",
      false);

  // A number freed at the top is taken again; one only album pictures can be removed.
  EXPECT_TRUE(stablestyle::removeFromAlbum(h.stage(), stablestyle::albumPictures(h.stage())[0]));
  EXPECT_FALSE(stablestyle::removeFromAlbum(h.stage(), other));
  ASSERT_TRUE(stablestyle::keepInAlbum(h.stage(), kPicture37x23));
  EXPECT_EQ(fileNames(stablestyle::albumPictures(h.stage())).front(), "snapshot30.png");
}

class AlbumCaptures : public stagetest::DressUpPlay {
 protected:
  AlbumCaptures() : DressUpPlay(roll()) {}
  static std::shared_ptr<stagetest::CameraRoll> roll() {
    auto r = std::make_shared<stagetest::CameraRoll>();
    r->pictures = {kPicture37x23, kPicture640x2};
    return r;
  }
};

// Two captures are kept in the album beside "GalleryImageName.png"; the third fails (the roll
// is empty) and adds nothing.
TEST_F(AlbumCaptures, EachSuccessfulCaptureAddsANumberedCopy) {
  startPlaying();
  for (int i = 0; i < 3; ++i) {
    tapNode("cameraButton");
    h.stepSeconds(3.6);
    tapNode("save");
    h.stepSeconds(1.0);
  }
  ASSERT_EQ(h.trace.named("capture").size(), 3u);
  const std::vector<std::string> kept = stablestyle::albumPictures(h.stage());
  EXPECT_EQ(fileNames(kept), numbered(2, 1));
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(stagetest::readFile(kept[0]), stagetest::readFile(kPicture640x2));
  EXPECT_EQ(stagetest::readFile(kept[1]), stagetest::readFile(kPicture37x23));
  EXPECT_EQ(stagetest::readFile(h->assets().writablePath() + "GalleryImageName.png"),
            stagetest::readFile(kPicture640x2));
}

class Album : public stagetest::ShellScreen {
 protected:
  // The main menu with `pictures` snapshots in the album, after its intro.
  void start(int pictures) {
    for (int i = 0; i < pictures; ++i) {
      ASSERT_TRUE(stablestyle::keepInAlbum(h.stage(), i % 2 ? kPicture640x2 : kPicture37x23));
    }
    startAt(&stablestyle::makeMainMenuScene);
    menu = dynamic_cast<stablestyle::MainMenu*>(node("MainMenu"));
    ASSERT_NE(menu, nullptr);
    h.stepSeconds(3.0);
  }
  stablestyle::SnapshotAlbum* album() { return menu->snapshotAlbum(); }
  // The album files the thumbnails of the page show, slot by slot.
  std::vector<std::string> thumbnails() {
    std::vector<std::string> out;
    for (int slot = 0; slot < stablestyle::SnapshotAlbum::kSlotsPerPage; ++slot) {
      auto* thumb = dynamic_cast<stage::Sprite*>(node("albumThumb" + std::to_string(slot)));
      if (thumb != nullptr) out.push_back(fs::path(thumb->texture()->name()).filename().string());
    }
    return out;
  }

  stablestyle::MainMenu* menu = nullptr;
};

TEST_F(Album, ShowsSixThumbnailsAPageNewestFirstAndPagesRound) {
  start(8);
  const std::size_t sounds = effectCount("sounds/selection.mp3");
  tapNode("albumButton");
  ASSERT_NE(album(), nullptr);
  EXPECT_TRUE(album()->isOpen());
  EXPECT_EQ(album()->pageCount(), 2);
  EXPECT_EQ(thumbnails(), numbered(8, 3));
  tapNode("albumNext");
  EXPECT_EQ(thumbnails(), numbered(2, 1));
  tapNode("albumNext");
  EXPECT_EQ(thumbnails(), numbered(8, 3));
  tapNode("albumPrev");
  EXPECT_EQ(album()->pageShown(), 1);
  EXPECT_EQ(effectCount("sounds/selection.mp3"), sounds + 4);

  tapNode("playBtn");  // under the album: the main menu sees nothing
  h.stepSeconds(2.0);
  EXPECT_EQ(sceneNames(), std::vector<std::string>{"MainMenu"});
}

// A thumbnail opens its picture full size; the cross goes back to the grid, the back key
// closes the album (and the exit menu stays hidden), the cross closes it too.
TEST_F(Album, OnePictureFullSizeAndBackWithTheCrossOrTheBackKey) {
  start(3);
  tapNode("albumButton");
  tapNode("albumThumb1");
  EXPECT_EQ(album()->viewedPicture(), 1);
  auto* picture = dynamic_cast<stage::Sprite*>(node("viewPicture"));
  EXPECT_EQ(fs::path(picture->texture()->name()).filename(), "snapshot2.png");
  EXPECT_TRUE(node("pictureView")->isVisible());
  tapNode("albumCross");
  EXPECT_EQ(album()->viewedPicture(), -1);
  EXPECT_TRUE(album()->isOpen());
  tapNode("albumThumb0");
  pressBack();
  EXPECT_EQ(album()->viewedPicture(), -1);
  pressBack();
  EXPECT_FALSE(album()->isOpen());
  EXPECT_FALSE(settings().getBool("exitVisible", false));
  tapNode("albumButton");
  tapNode("albumCross");
  EXPECT_FALSE(album()->isOpen());
  pressBack();  // now the exit menu's again
  EXPECT_TRUE(settings().getBool("exitVisible", false));
}

// While the exit panel holds the touch lock the album button does nothing; under the lock the
// open album does nothing with a tap either.
TEST_F(Album, RespectsTheTouchLockAndTheExitMenu) {
  start(2);
  pressBack();
  tapNode("albumButton");
  EXPECT_EQ(album(), nullptr);
  pressBack();
  h.stepSeconds(1.6);
  tapNode("albumButton");
  ASSERT_NE(album(), nullptr);
  settings().setBool("touchState", false);
  tapNode("albumThumb0");
  EXPECT_EQ(album()->viewedPicture(), -1);
  settings().setBool("touchState", true);
  tapNode("albumThumb0");
  EXPECT_EQ(album()->viewedPicture(), 0);
}

// The bin deletes nothing by itself: it offers a second, separate button (a second tap on the
// bin takes the offer back, leaving the picture takes it back too), and that button deletes,
// gate or no gate (with the gate on, after the right answer).
class AlbumDelete : public Album, public ::testing::WithParamInterface<bool> {};

TEST_P(AlbumDelete, NeedsTheSeparateConfirmationGateOrNoGate) {
  const bool gate = GetParam();
  settings().setBool("parentalGate", gate);
  start(2);
  tapNode("albumButton");
  tapNode("albumThumb0");
  stage::Node* confirm = node("albumConfirmDelete");
  ASSERT_NE(confirm, nullptr);
  EXPECT_FALSE(confirm->isVisible());
  EXPECT_FALSE(confirm->boundingBox().intersects(node("albumDelete")->boundingBox()));
  const stage::Vec2 confirmAt = centreOf("albumConfirmDelete");
  tap(confirmAt);  // not offered yet: nothing there
  tapNode("albumDelete");
  EXPECT_TRUE(confirm->isVisible());
  tapNode("albumDelete");  // taken back
  EXPECT_FALSE(confirm->isVisible());
  tap(confirmAt);
  tapNode("albumDelete");
  tapNode("albumCross");  // leaving the picture takes the offer back
  tapNode("albumThumb0");
  EXPECT_FALSE(confirm->isVisible());
  tap(confirmAt);
  EXPECT_EQ(stablestyle::albumPictures(h.stage()).size(), 2u);
  EXPECT_EQ(album()->viewedPicture(), 0);
  EXPECT_EQ(h.trace.count("gate"), 0u);

  tapNode("albumDelete");
  tap(confirmAt);
  EXPECT_FALSE(confirm->isVisible());
  if (gate) {
    EXPECT_EQ(stablestyle::albumPictures(h.stage()).size(), 2u) << "the gate comes first";
    for (const auto& key : stagetest::gateKeysFor(stagetest::gateAnswer(h->runningScene()))) {
      tapNode(key);
    }
    h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
  }
  EXPECT_EQ(fileNames(stablestyle::albumPictures(h.stage())), numbered(1, 1));
  EXPECT_EQ(album()->viewedPicture(), -1);
  EXPECT_EQ(thumbnails(), numbered(1, 1));
  EXPECT_EQ(h.trace.count("gate"), gate ? 2u : 0u);  // shown, passed
}

INSTANTIATE_TEST_SUITE_P(Gate, AlbumDelete, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(Album, WithTheGateOnTheConfirmationAsksAGrownUpFirst) {
  settings().setBool("parentalGate", true);
  start(2);
  tapNode("albumButton");  // the album itself needs no grown-up
  tapNode("albumThumb0");
  tapNode("albumDelete");
  tapNode("albumConfirmDelete");
  tapNode("gateCross");
  h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
  EXPECT_EQ(stablestyle::albumPictures(h.stage()).size(), 2u);
  EXPECT_EQ(album()->viewedPicture(), 0) << "the picture stays shown";
  tapNode("albumDelete");
  tapNode("albumConfirmDelete");
  for (const auto& key : stagetest::gateKeysFor(stagetest::gateAnswer(h->runningScene()))) {
    tapNode(key);
  }
  h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
  EXPECT_EQ(fileNames(stablestyle::albumPictures(h.stage())), numbered(1, 1));
}

// The new buttons sit apart from every button the main menu shows with them, the rate-us
// answers and the privacy pop-up's cross included.
TEST_F(Album, TheMainMenuButtonsDoNotOverlap) {
  start(0);
  tapNode("rateusbtn");
  h.stepSeconds(0.6);
  const std::vector<stage::Rect> others = {
      node("title")->boundingBox(),
      node("playBtn")->boundingBox(),
      node("moreFun")->boundingBox(),
      node("privacybtn")->boundingBox(),
      node("rateusbtn")->boundingBox(),
      node("soundButton")->boundingBox(),
      node("yes")->boundingBox(),
      node("no")->boundingBox(),
      stage::Rect{{926.2f - 36, 45.63f - 36}, {72, 72}}};  // the privacy cross, 100 at 0.72
  const stage::Rect album = node("albumButton")->boundingBox();
  const stage::Rect settingsButton = node("settingsButton")->boundingBox();
  EXPECT_FALSE(album.intersects(settingsButton));
  for (const stage::Rect& other : others) {
    EXPECT_FALSE(album.intersects(other));
    EXPECT_FALSE(settingsButton.intersects(other));
  }
}

}  // namespace
