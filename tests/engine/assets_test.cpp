// Asset names: the root first, then the search directories in the order added; absolute
// names as they are; the writable path always ends with a separator; a missed read is
// recorded.

#include "stage/assets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "headless/headless_platform.h"
#include "stage/log.h"
#include "stage/missing.h"
#include "stage/trace.h"
#include "support/temp_dir.h"

namespace {

using stagetest::writeFile;

// The members are declared in the order they depend on each other: the log takes the sink and the
// trace, the lookup record takes the log, and the assets take a pointer to that record.
// Construction follows this order and destruction reverses it, so no member outlives what it uses.
struct AssetTree : ::testing::Test {
  stagetest::TempDir root, other, writable;
  stage::Trace trace;
  stage::headless::RecordingLogSink sink;
  stage::Log log{sink, trace};
  stage::MissingLookups missing{log, trace};
  stage::Assets assets{root.path(), writable.path(), &missing};

  // `name` below the root, with its own path as contents (to see which one was found).
  std::string put(const std::string& name) {
    const std::string path = root.file(name);
    writeFile(path, path);
    return path;
  }
};

TEST_F(AssetTree, RootFirstThenSearchDirectoriesInTheOrderAdded) {
  // The names overlap on purpose: "both.csb" shows that the root beats a search directory, and
  // "a.csb" that the directory added first beats the later one. "b.png" is found only by going on
  // to the second.
  put("both.csb");
  put("scenes/both.csb");
  put("scenes/a.csb");
  put("misc/a.csb");
  put("misc/b.png");
  assets.addSearchPath("scenes");
  assets.addSearchPath("misc");

  EXPECT_EQ(assets.resolve("both.csb"), root.file("both.csb"));
  EXPECT_EQ(assets.resolve("a.csb"), root.file("scenes/a.csb"));
  EXPECT_EQ(assets.resolve("b.png"), root.file("misc/b.png"));
  // A name with a directory is tried below the root first, so it reaches the copy in "misc" that
  // the bare name "a.csb" doesn't.
  EXPECT_EQ(assets.resolve("misc/a.csb"), root.file("misc/a.csb")) << "paths below the root";
  EXPECT_EQ(assets.resolve("none.png"), std::nullopt);
  EXPECT_EQ(assets.searchPaths(), (std::vector<std::string>{"scenes", "misc"}));
}

TEST_F(AssetTree, AbsoluteSearchDirectoryAndAbsoluteNames) {
  writeFile(other.file("x.jpg"), "x");
  // This directory lies outside the root, so the bare name can be found only if an absolute search
  // path is used as it is.
  assets.addSearchPath(other.path());
  EXPECT_EQ(assets.resolve("x.jpg"), other.file("x.jpg"));
  EXPECT_EQ(assets.resolve(other.file("x.jpg")), other.file("x.jpg"));
  EXPECT_EQ(assets.resolve(other.file("y.jpg")), std::nullopt)
      << "an absolute name is not searched for elsewhere";
}

TEST_F(AssetTree, DirectoriesAndEmptyNamesAreNotFiles) {
  put("scenes/a.csb");
  EXPECT_FALSE(assets.exists("scenes"));
  EXPECT_FALSE(assets.exists(""));
  EXPECT_TRUE(assets.exists("scenes/a.csb"));
}

// A FIFO would block a read, a link to a device would never end: neither is an asset.
TEST_F(AssetTree, OnlyRegularFilesAreAssets) {
  namespace fs = std::filesystem;
  fs::create_directories(root.file("scenes"));
  // No process writes to this FIFO, so opening it for reading in the usual way would hang the
  // test.
  ASSERT_EQ(::mkfifo(root.file("scenes/Cleaning.csb").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", root.file("scenes/CleaningPony.csb"));
  const std::string real = put("scenes/real.csb");
  fs::create_symlink(real, root.file("scenes/linked.csb"));
  assets.addSearchPath("scenes");
  EXPECT_FALSE(assets.exists("Cleaning.csb"));
  EXPECT_FALSE(assets.exists("CleaningPony.csb"));
  EXPECT_EQ(assets.readFile("Cleaning.csb"), std::nullopt);
  EXPECT_EQ(assets.readFile("CleaningPony.csb"), std::nullopt);
  // put() writes a file's own path as its contents, so getting `real` back shows that the link led
  // to that file.
  EXPECT_EQ(assets.readFile("linked.csb"), real) << "a link to a regular file is one";
  using Entry = std::pair<std::string, std::string>;
  // Only the two failed reads are recorded, in the order they were made. The exists() calls before
  // them and the successful read after them add nothing.
  EXPECT_EQ(missing.entries(),
            (std::vector<Entry>{{"file", "Cleaning.csb"}, {"file", "CleaningPony.csb"}}));
}

TEST_F(AssetTree, ReadFileGivesContentsOrRecordsAMissingFile) {
  const std::string path = put("misc/data.bin");
  assets.addSearchPath("misc");
  EXPECT_EQ(assets.readFile("data.bin"), path);
  // Checked before the failing read, so the single entry expected below can only come from that
  // read.
  EXPECT_TRUE(missing.entries().empty());

  EXPECT_EQ(assets.readFile("Cleaning.csb"), std::nullopt);
  using Entry = std::pair<std::string, std::string>;
  EXPECT_EQ(missing.entries(), (std::vector<Entry>{{"file", "Cleaning.csb"}}));
  EXPECT_FALSE(assets.resolve("Cleaning.csb").has_value());
  EXPECT_EQ(missing.entries().size(), 1u) << "resolve alone records nothing";
}

TEST(AssetsWritablePath, IsAbsoluteAndEndsWithOneSeparator) {
  // Taken at run time, since a relative path is completed from whatever directory the test is
  // started in.
  const std::string cwd = std::filesystem::current_path().string();
  const std::pair<std::string, std::string> cases[] = {
      {"/tmp/data", "/tmp/data/"},
      {"/tmp/data/", "/tmp/data/"},
      {"relative", cwd + "/relative/"},
  };
  for (const auto& [given, expected] : cases) {
    stage::Assets assets("/assets", given);
    EXPECT_EQ(assets.writablePath(), expected) << given;
  }
}

TEST(AssetsWritablePath, HeadlessPlatformMakesAFreshDirectory) {
  const auto a = stage::headless::makeHeadlessPlatform();
  const auto b = stage::headless::makeHeadlessPlatform();
  // Both platforms exist at this point, so the second can't merely have reused a directory that
  // the first gave up.
  EXPECT_NE(a.writableDir, b.writableDir);
  EXPECT_TRUE(std::filesystem::is_directory(a.writableDir));
  EXPECT_TRUE(std::filesystem::is_empty(a.writableDir));
  // The test removes the directories itself. The checks above are EXPECT, not ASSERT, so the
  // removal is reached even when one of them fails.
  std::filesystem::remove_all(a.writableDir);
  std::filesystem::remove_all(b.writableDir);
}

}  // namespace
