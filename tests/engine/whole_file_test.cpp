// Whole-or-nothing writes: a write takes its final name only when complete, the temporary file
// names never collide, and stale temporary files (a killed writer's) are cleared, fresh ones
// (another program still writing) and files of other names are not.

#include "stage/whole_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "support/temp_dir.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// Lists one level only, by bare name; a link appears under its own name. The set makes comparisons
// independent of the order in which the directory yields its entries.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The file is written first because writing sets its time to now; setting the time back has to
// come last.
void writtenAgo(const std::string& path, int seconds) {
  stagetest::writeFile(path, "partial");
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

TEST(WholeFile, TakesItsNameOnlyWhenWhole) {
  stagetest::TempDir dir;
  std::string error;
  // The length 9 is given (5 + 1 + 3 bytes) because a string built from the bare literal would
  // stop at the zero byte and hold only "first".
  ASSERT_TRUE(writeFileWhole(dir.file("a.bin"), std::string("first\0one", 9), error)) << error;
  EXPECT_EQ(stagetest::readFile(dir.file("a.bin")), std::string("first\0one", 9));
  ASSERT_TRUE(writeFileWhole(dir.file("a.bin"), "second", error));
  EXPECT_EQ(readWholeFile(dir.file("a.bin")), "second");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"a.bin"});
  EXPECT_EQ(readWholeFile(dir.file("absent.bin")), std::nullopt);
  EXPECT_EQ(readWholeFile(dir.path()), std::nullopt) << "a folder is no file";
}

TEST(WholeFile, TemporaryNamesAreNewEachTime) {
  stagetest::TempDir dir;
  std::set<std::string> names;
  std::string error;
  for (int i = 0; i < 50; ++i) {
    const std::optional<std::string> name = writePartialFile(dir.file("p.png"), "x", error);
    ASSERT_TRUE(name.has_value()) << error;
    EXPECT_EQ(fs::path(*name).filename().string().rfind("p.png.part-", 0), 0u) << *name;
    // A repeated name would collapse in the set, so 50 entries after 50 rounds mean that no two
    // were equal.
    names.insert(*name);
  }
  EXPECT_EQ(names.size(), 50u);
}

TEST(WholeFile, StaleTemporaryFilesAreRemoved) {
  stagetest::TempDir dir;
  writtenAgo(dir.file("snapshot3.png.part"), 61);               // a kill's, old style: removed
  writtenAgo(dir.file("keep.png.part-0123456789abcdef"), 61);   // removed
  // 59 and 61 seconds sit on either side of the one-minute limit. This file has about a second to
  // spare: a longer stall before the removal below would make it stale too.
  writtenAgo(dir.file("fresh.png.part-00000000ffffffff"), 59);  // another program's: kept
  writtenAgo(dir.file("snapshot4.png"), 3600);                  // a picture: kept
  writtenAgo(dir.file("notes.partial"), 3600);                  // another name: kept
  fs::create_directory(dir.file("folder.part"));                // not a file: kept
  EXPECT_EQ(removeStalePartialFiles(dir.path() + "/"), 2);
  EXPECT_EQ(namesIn(dir.path()),
            (std::set<std::string>{"fresh.png.part-00000000ffffffff", "snapshot4.png",
                                   "notes.partial", "folder.part"}));
}

TEST(WholeFile, StaleRemovalKeepsToItsPrefixAndFollowsNoLink) {
  stagetest::TempDir dir;
  writtenAgo(dir.file("GalleryImageName.png.part-1"), 61);
  writtenAgo(dir.file("feed.json.part-2"), 61);
  // Both files are old enough to go, so the prefix alone decides which one does.
  EXPECT_EQ(removeStalePartialFiles(dir.path(), "GalleryImageName.png"), 1);
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"feed.json.part-2"});

  stagetest::TempDir elsewhere;
  writtenAgo(elsewhere.file("outside.png.part"), 61);
  fs::create_directory_symlink(elsewhere.path(), dir.file("linked"));
  // With a trailing slash the system resolves the path to the linked folder itself, so the link
  // has to be recognised in this spelling as well as in the plain one below.
  EXPECT_EQ(removeStalePartialFiles(dir.file("linked") + "/"), 0);
  EXPECT_EQ(removeStalePartialFiles(dir.file("linked")), 0);
  // The target is 61 seconds old and the link's name fits the pattern, so a time read through the
  // link would make it look stale.
  fs::create_symlink(elsewhere.file("outside.png.part"), dir.file("link.png.part"));
  EXPECT_EQ(removeStalePartialFiles(dir.path()), 1) << "the feed's; a link is no stale file";
  EXPECT_TRUE(fs::is_symlink(dir.file("link.png.part")));
  EXPECT_TRUE(fs::exists(elsewhere.file("outside.png.part")));
}

}  // namespace
}  // namespace stage
