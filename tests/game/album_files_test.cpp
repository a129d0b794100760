// The album's files against what a disk holds: numbers at the top of the 64-bit range, names
// that are no album numbers, an album folder that is a link elsewhere, links inside it, and
// the temporary files of a copy that a kill ended, cleared at the next launch.

#include "services/album_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "stage/texture_cache.h"
#include "support/album_pictures.h"
#include "support/headless_stage.h"
#include "support/shell_screen.h"

namespace {

namespace fs = std::filesystem;

using stagetest::fileNames;
using stagetest::kPicture37x23;
using stagetest::kPicture640x2;

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class AlbumFileFaults : public ::testing::Test {
 protected:
  std::string album() { return stablestyle::albumFolder(h.stage()); }
  // Puts a copy of `picture` into the album under `name`.
  void seed(const std::string& name, const std::string& picture) {
    fs::create_directories(album());
    fs::copy_file(picture, album() + name);
  }
  stagetest::HeadlessStage h;
};

// The newest picture's number decides the next; at the last 64-bit number the pictures are
// numbered from 1 again in their order, and the new one is still the newest the album shows.
TEST_F(AlbumFileFaults, NumbersNeverPassTheLastOneAndTheNewPictureIsAlwaysShown) {
  struct Row {
    const char* what;
    std::vector<std::string> before;  // oldest first, each a copy of kPicture640x2
    std::vector<std::string> after;   // the album's names, newest first
    std::set<std::string> others;     // files the album leaves alone
  } rows[] = {
      {"one below the last number",
       {"snapshot9223372036854775806.png"},
       {"snapshot9223372036854775807.png", "snapshot9223372036854775806.png"},
       {}},
      {"the last number",
       {"snapshot5.png", "snapshot9223372036854775807.png"},
       {"snapshot3.png", "snapshot2.png", "snapshot1.png"},
       {}},
      {"past 64 bits: no album number",
       {"snapshot9223372036854775808.png", "snapshot4.png"},
       {"snapshot5.png", "snapshot4.png"},
       {"snapshot9223372036854775808.png"}},
      {"zero and signs: no album numbers",
       {"snapshot0.png", "snapshot-3.png", "snapshot+2.png"},
       {"snapshot1.png"},
       {"snapshot0.png", "snapshot-3.png", "snapshot+2.png"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove_all(album());
    for (const std::string& name : r.before) seed(name, kPicture640x2);
    ASSERT_TRUE(stablestyle::keepInAlbum(h.stage(), kPicture37x23));
    const std::vector<std::string> shown = stablestyle::albumPictures(h.stage());
    EXPECT_EQ(fileNames(shown), r.after);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(stagetest::readFile(shown.front()), stagetest::readFile(kPicture37x23));
    for (std::size_t i = 1; i < shown.size(); ++i) {
      EXPECT_EQ(stagetest::readFile(shown[i]), stagetest::readFile(kPicture640x2)) << shown[i];
    }
    std::set<std::string> expected(r.after.begin(), r.after.end());
    expected.insert(r.others.begin(), r.others.end());
    EXPECT_EQ(namesIn(album()), expected) << "nothing else left in the album";
  }
}

// A renumbering keeps the order: the oldest becomes 1.
TEST_F(AlbumFileFaults, RenumberingKeepsTheOrderOfThePictures) {
  seed("snapshot7.png", kPicture640x2);
  seed("snapshot9223372036854775807.png", kPicture37x23);
  ASSERT_TRUE(stablestyle::keepInAlbum(h.stage(), kPicture640x2));
  const std::vector<std::string> shown = stablestyle::albumPictures(h.stage());
  ASSERT_EQ(fileNames(shown),
            (std::vector<std::string>{"snapshot3.png", "snapshot2.png", "snapshot1.png"}));
  EXPECT_EQ(stagetest::readFile(shown[1]), stagetest::readFile(kPicture37x23));
  EXPECT_EQ(stagetest::readFile(shown[2]), stagetest::readFile(kPicture640x2));
}

// An album folder that is a link to a folder outside the data directory is not used: the
// keep-24 rule removes nothing there, nothing is added, shown or deleted through it.
TEST_F(AlbumFileFaults, AnAlbumFolderThatIsALinkIsNotFollowed) {
  stagetest::TempDir outside;
  for (int i = 1; i <= 30; ++i) {
    fs::copy_file(kPicture37x23, outside.file("snapshot" + std::to_string(i) + ".png"));
  }
  const std::set<std::string> before = namesIn(outside.path());
  fs::create_directory_symlink(outside.path(), h->assets().writablePath() + "album");
  EXPECT_FALSE(stablestyle::keepInAlbum(h.stage(), kPicture640x2));
  EXPECT_TRUE(stablestyle::albumPictures(h.stage()).empty());
  EXPECT_FALSE(stablestyle::removeFromAlbum(h.stage(), album() + "snapshot30.png"));
  EXPECT_EQ(namesIn(outside.path()), before);
  bool warned = false;
  for (const auto& [level, text] : h.rec.log->lines) {
    warned |= level == stage::LogLevel::warning &&
              text.find("is not a folder of the data directory") != std::string::npos;
  }
  EXPECT_TRUE(warned);
}

// A link inside the album is no picture: it is not shown, counted or removed, and so the
// file it points to is never reached.
TEST_F(AlbumFileFaults, ALinkInsideTheAlbumIsNoPicture) {
  stagetest::TempDir outside;
  fs::copy_file(kPicture37x23, outside.file("mine.png"));
  fs::create_directories(album());
  fs::create_symlink(outside.file("mine.png"), album() + "snapshot1.png");
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(stablestyle::keepInAlbum(h.stage(), kPicture640x2));
  EXPECT_EQ(stablestyle::albumPictures(h.stage()).size(), 24u);
  EXPECT_EQ(fileNames(stablestyle::albumPictures(h.stage())).back(), "snapshot3.png");
  EXPECT_FALSE(stablestyle::removeFromAlbum(h.stage(), album() + "snapshot1.png"));
  EXPECT_TRUE(fs::is_symlink(album() + "snapshot1.png"));
  EXPECT_TRUE(fs::exists(outside.file("mine.png")));
}

// Every picture shown once, as the album shows them, over many snapshots: the texture cache
// keeps the decoded pictures of the files still there only, not of those the keep-24 rule or a
// deletion removed.
TEST_F(AlbumFileFaults, TheTextureCacheKeepsNoPictureTheAlbumRemoved) {
  stage::TextureCache& textures = h->textures();
  auto showAll = [&] {
    textures.removeAll();
    for (const std::string& path : stablestyle::albumPictures(h.stage())) {
      ASSERT_NE(textures.get(path), nullptr) << path;
    }
  };
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(stablestyle::keepInAlbum(h.stage(), i % 2 ? kPicture640x2 : kPicture37x23));
    showAll();
  }
  EXPECT_EQ(textures.keptCount(), 24u);
  ASSERT_TRUE(stablestyle::removeFromAlbum(h.stage(), stablestyle::albumPictures(h.stage())[3]));
  EXPECT_EQ(textures.keptCount(), 23u);
}

class UnfinishedPictures : public stagetest::ShellScreen {
 protected:
  void writtenAgo(const std::string& path, int seconds) {
    stagetest::writeFile(path, "half a picture");
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
  }
};

// What a killed run was writing is removed at the next launch once it is a minute old; what
// another program may still be writing, and every other file, stays.
TEST_F(UnfinishedPictures, AreRemovedAtLaunch) {
  const std::string data = h->assets().writablePath();
  writtenAgo(data + "album/snapshot7.png.part", 61);
  writtenAgo(data + "album/new.png.part-00000000deadbeef", 61);
  writtenAgo(data + "album/new.png.part-00000000feedf00d", 59);
  writtenAgo(data + "album/snapshot6.png", 3600);
  writtenAgo(data + "GalleryImageName.png.part-0000000012345678", 61);
  writtenAgo(data + "GalleryImageName.png.part-0000000087654321", 59);
  writtenAgo(data + "GalleryImageName.png", 3600);
  launch();
  EXPECT_EQ(namesIn(data + "album"),
            (std::set<std::string>{"new.png.part-00000000feedf00d", "snapshot6.png"}));
  EXPECT_TRUE(fs::exists(data + "GalleryImageName.png"));
  EXPECT_TRUE(fs::exists(data + "GalleryImageName.png.part-0000000087654321"));
  EXPECT_FALSE(fs::exists(data + "GalleryImageName.png.part-0000000012345678"));
  EXPECT_TRUE(h.trace.contains("log", {{"text", "removed 3 unfinished pictures"}}));
}

}  // namespace
