// The texture cache: one shared texture per name with the size from the picture's header;
// a missing picture is null and recorded; removeAll drops only the cache's references to
// names, and pictures whose files are unchanged come back as they were, within a budget.

#include "stage/texture_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "headless/headless_platform.h"
#include "stage/assets.h"
#include "stage/log.h"
#include "stage/missing.h"
#include "stage/picture_file.h"
#include "stage/texture.h"
#include "stage/trace.h"
#include "support/temp_dir.h"

namespace {

// Loads pictures by name through a real asset lookup and a reader that supplies only their size,
// then checks which object comes back, what was recorded as missing and how many entries the cache
// holds. Whether two textures are the same is judged by comparing pointers, so these tests see
// sharing and reloading directly. Pictures come from the fixtures directory or are written into a
// temporary one, where a test can damage or replace them.
const std::string kPictures = STAGE_FIXTURES_DIR "/pictures/";

// Members are built in the order they are declared and most take references to earlier ones: the
// log needs the sink and trace, the lookups need the log, and the cache comes last. Reordering
// them would hand out references to objects not yet built.
struct Cache : ::testing::Test {
  // Lets the tests ask for fixtures by bare file name; files in the temporary directory are asked
  // for by full path.
  Cache() { assets.addSearchPath(kPictures); }
  stagetest::TempDir writable;
  stage::Trace trace;
  stage::headless::RecordingLogSink sink;
  stage::Log log{sink, trace};
  stage::MissingLookups missing{log, trace};
  stage::Assets assets{STAGE_FIXTURES_DIR, writable.path(), &missing};
  stage::headless::PictureSizeReader reader;
  stage::TextureCache cache{assets, reader, missing};
};

TEST_F(Cache, LoadsOnceWithTheHeaderSize) {
  const auto a = cache.get("size-37x23.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->size(), (stage::Size{37, 23}));
  EXPECT_EQ(a->name(), "size-37x23.png");
  EXPECT_EQ(a->path(), kPictures + "size-37x23.png");
  EXPECT_EQ(cache.get("size-37x23.png"), a) << "shared, not loaded again";
  EXPECT_EQ(cache.get("size-300x513-progressive.jpg")->size(), (stage::Size{300, 513}));
  // Three calls so far, but only two different names.
  EXPECT_EQ(cache.size(), 2u);
}

TEST_F(Cache, MissingOrUnreadablePicturesAreNullAndRecordedEachTime) {
  stagetest::writeFile(writable.file("broken.png"), "not a png");
  EXPECT_EQ(cache.get("nothere.png"), nullptr);
  // Asked again on purpose: a failure is not remembered, so the second call looks again and adds a
  // second record.
  EXPECT_EQ(cache.get("nothere.png"), nullptr);
  EXPECT_EQ(cache.get(writable.file("broken.png")), nullptr);
  using Entry = std::pair<std::string, std::string>;
  EXPECT_EQ(missing.entries(), (std::vector<Entry>{{"picture", "nothere.png"},
                                                   {"picture", "nothere.png"},
                                                   {"picture", writable.file("broken.png")}}));
  EXPECT_EQ(cache.size(), 0u);
}

// A PNG signature and IHDR chunk claiming `w` x `h`, without any pixel data.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
  // PNG stores its numbers with the highest byte first: 60000 becomes 00 00 EA 60.
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  // The 13 is the length of the chunk's data: two sides of four bytes and five more. Those five
  // include zero bytes, so their string needs an explicit length. The final zeros fill the place
  // of the checksum without being one, which is enough for a reader that looks only at the size.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
         std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
}

// A header can claim any size: one larger than a texture is refused before anything decodes
// it, with its own record; the largest allowed side still loads. The documented limit is 4096
// pixels a side (docs/engine.md): 4096 on either side is taken, 4097 on either side is not.
TEST_F(Cache, PicturesLargerThanATextureAreRefusedAndRecorded) {
  stagetest::writeFile(writable.file("huge.png"), pngHeader(60000, 60000));
  stagetest::writeFile(writable.file("wide.png"), pngHeader(4097, 16));
  stagetest::writeFile(writable.file("tall.png"), pngHeader(16, 4097));
  stagetest::writeFile(writable.file("largest.png"), pngHeader(4096, 4096));
  EXPECT_EQ(cache.get(writable.file("huge.png")), nullptr);
  EXPECT_EQ(cache.get(writable.file("wide.png")), nullptr);
  EXPECT_EQ(cache.get(writable.file("tall.png")), nullptr);
  ASSERT_NE(cache.get(writable.file("largest.png")), nullptr);
  using Entry = std::pair<std::string, std::string>;
  EXPECT_EQ(missing.entries(),
            (std::vector<Entry>{{"picture-too-large", writable.file("huge.png")},
                                {"picture-too-large", writable.file("wide.png")},
                                {"picture-too-large", writable.file("tall.png")}}));
  EXPECT_EQ(cache.size(), 1u);
}

// The limit by its documented number, at both edges of each side.
TEST(PictureFile, ATextureTakesUpTo4096PixelsASide) {
  struct Row {
    stage::Size size;
    bool fits;
  };
  for (const Row& row :
       {Row{{4096, 4096}, true}, Row{{4097, 4096}, false}, Row{{4096, 4097}, false},
        Row{{1, 1}, true}, Row{{4097, 1}, false}, Row{{1, 4097}, false}}) {
    EXPECT_EQ(stage::fitsInATexture(row.size), row.fits)
        << row.size.width << " x " << row.size.height;
  }
}

// Without a budget for kept pictures, removeAll leaves the cache holding nothing.
TEST_F(Cache, RemoveAllKeepsTexturesStillInUse) {
  stage::TextureCache unkept{assets, reader, missing, 0};
  auto onScreen = unkept.get("size-37x23.png");
  std::weak_ptr<const stage::Texture> unused = unkept.get("size-640x2.png");
  ASSERT_FALSE(unused.expired());

  unkept.removeAll();

  EXPECT_EQ(unkept.size(), 0u);
  ASSERT_NE(onScreen, nullptr);
  EXPECT_EQ(onScreen->size(), (stage::Size{37, 23})) << "a sprite's texture survives";
  EXPECT_TRUE(unused.expired()) << "the cache held the only reference";
  const auto again = unkept.get("size-37x23.png");
  EXPECT_NE(again, onScreen) << "loaded afresh after removeAll";
  EXPECT_EQ(again->size(), onScreen->size());
}

// A scene entered again finds its pictures as they were (their renderer's pixels with them),
// unless the file changed on disk since.
TEST_F(Cache, AfterRemoveAllAnUnchangedFileGivesBackItsTexture) {
  std::weak_ptr<const stage::Texture> first = cache.get("size-37x23.png");
  first.lock()->rendererData = std::make_shared<int>(7);
  cache.removeAll();
  EXPECT_EQ(cache.size(), 0u);
  ASSERT_FALSE(first.expired()) << "kept for reuse";
  const auto again = cache.get("size-37x23.png");
  EXPECT_EQ(again, first.lock());
  EXPECT_TRUE(again->rendererData) << "decoded once a run";
  EXPECT_EQ(cache.get(kPictures + "size-37x23.png"), again) << "another name of the same file";
}

TEST_F(Cache, AfterRemoveAllAReplacedFileIsReadAgain) {
  const std::string path = writable.file("GalleryImageName.png");
  std::filesystem::copy_file(kPictures + "size-37x23.png", path);
  const auto first = cache.get(path);
  // Replaced by a whole new file renamed into place, as captures and downloads are written.
  std::filesystem::copy_file(kPictures + "size-640x2.png", path + ".tmp");
  std::filesystem::rename(path + ".tmp", path);
  cache.removeAll();
  const auto second = cache.get(path);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->size(), (stage::Size{640, 2}));
  EXPECT_EQ(cache.keptCount(), 1u) << "the old picture is forgotten";
  // The same bytes written again in place still make a new file (its time).
  std::filesystem::copy_file(kPictures + "size-640x2.png", path,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::last_write_time(
      path, std::filesystem::last_write_time(path) + std::chrono::seconds(1));
  cache.removeAll();
  EXPECT_NE(cache.get(path), second);
}

// The budget counts 4 bytes a pixel: 37 x 23 is 3404 bytes, 640 x 2 is 5120. A budget of both
// keeps both; one byte less evicts the one least recently asked for.
TEST_F(Cache, KeptPicturesStayWithinTheBudgetLeastRecentlyAskedForGoingFirst) {
  for (const std::size_t budget : {std::size_t{3404 + 5120}, std::size_t{3404 + 5120 - 1}}) {
    SCOPED_TRACE(budget);
    stage::TextureCache small{assets, reader, missing, budget};
    std::weak_ptr<const stage::Texture> a = small.get("size-37x23.png");
    std::weak_ptr<const stage::Texture> b = small.get("size-640x2.png");
    small.removeAll();
    const bool both = budget == 3404 + 5120;
    EXPECT_EQ(small.keptCount(), both ? 2u : 1u);
    EXPECT_EQ(small.keptBytes(), both ? 3404u + 5120u : 5120u);
    EXPECT_EQ(a.expired(), !both) << "the older is evicted";
    EXPECT_FALSE(b.expired());
  }
  stage::TextureCache tiny{assets, reader, missing, 3403};
  std::weak_ptr<const stage::Texture> a = tiny.get("size-37x23.png");
  tiny.removeAll();
  EXPECT_TRUE(a.expired()) << "a picture larger than the budget is not kept";
  EXPECT_EQ(tiny.keptBytes(), 0u);
}

TEST_F(Cache, RemoveRereadsAReplacedPicture) {
  const std::string path = writable.file("gameName0.jpg");
  std::filesystem::copy_file(kPictures + "size-41x17-baseline.jpg", path);
  EXPECT_EQ(cache.get(path)->size(), (stage::Size{41, 17}));
  std::filesystem::copy_file(kPictures + "size-300x513-progressive.jpg", path,
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(cache.get(path)->size(), (stage::Size{41, 17})) << "cached until removed";
  cache.remove(path);
  const auto replaced = cache.get(path);
  EXPECT_EQ(replaced->size(), (stage::Size{300, 513}));
  EXPECT_EQ(cache.keptCount(), 1u) << "the old picture's texture is forgotten";
  cache.remove(path);
  EXPECT_EQ(cache.get(path), replaced) << "unchanged since: given back as kept";
}

}  // namespace
