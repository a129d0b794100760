// The texture cache: one shared texture per name with the size from the picture's header;
// a missing picture is null and recorded; removeAll drops only the cache's references.

#include "stage/texture_cache.h"

#include <gtest/gtest.h>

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
// it, with its own record; the largest allowed side still loads.
TEST_F(Cache, PicturesLargerThanATextureAreRefusedAndRecorded) {
  // Decoded at four bytes a pixel, this 33-byte file would ask for 14.4 GB.
  stagetest::writeFile(writable.file("huge.png"), pngHeader(60000, 60000));
  // Only the width is over the limit, and by one pixel, so each side has to be checked by itself,
  // not the area.
  stagetest::writeFile(writable.file("wide.png"), pngHeader(stage::kMaxPictureSide + 1, 16));
  stagetest::writeFile(writable.file("largest.png"),
                       pngHeader(stage::kMaxPictureSide, stage::kMaxPictureSide));
  EXPECT_EQ(cache.get(writable.file("huge.png")), nullptr);
  EXPECT_EQ(cache.get(writable.file("wide.png")), nullptr);
  ASSERT_NE(cache.get(writable.file("largest.png")), nullptr);
  using Entry = std::pair<std::string, std::string>;
  EXPECT_EQ(missing.entries(),
            (std::vector<Entry>{{"picture-too-large", writable.file("huge.png")},
                                {"picture-too-large", writable.file("wide.png")}}));
  EXPECT_EQ(cache.size(), 1u);
}

TEST_F(Cache, RemoveAllKeepsTexturesStillInUse) {
  auto onScreen = cache.get("size-37x23.png");
  // A weak pointer does not keep the texture alive, and the shared one returned by `get` is gone
  // at the end of this statement, which leaves the cache as the only owner.
  std::weak_ptr<const stage::Texture> unused = cache.get("size-640x2.png");
  ASSERT_FALSE(unused.expired());

  cache.removeAll();

  EXPECT_EQ(cache.size(), 0u);
  ASSERT_NE(onScreen, nullptr);
  EXPECT_EQ(onScreen->size(), (stage::Size{37, 23})) << "a sprite's texture survives";
  EXPECT_TRUE(unused.expired()) << "the cache held the only reference";
  // The old texture is still held by `onScreen`, so the new one cannot reuse its address and the
  // pointer comparison is reliable.
  const auto again = cache.get("size-37x23.png");
  EXPECT_NE(again, onScreen) << "loaded afresh after removeAll";
  EXPECT_EQ(again->size(), onScreen->size());
}

TEST_F(Cache, RemoveRereadsAReplacedPicture) {
  const std::string path = writable.file("gameName0.jpg");
  std::filesystem::copy_file(kPictures + "size-41x17-baseline.jpg", path);
  EXPECT_EQ(cache.get(path)->size(), (stage::Size{41, 17}));
  // Without the overwrite option `copy_file` fails when the target exists, and the old picture
  // would stay in place.
  std::filesystem::copy_file(kPictures + "size-300x513-progressive.jpg", path,
                             std::filesystem::copy_options::overwrite_existing);
  // The file already has the new size, so 41 x 17 can only come from the cached texture.
  EXPECT_EQ(cache.get(path)->size(), (stage::Size{41, 17})) << "cached until removed";
  // Forgets this one entry, so the next `get` has to read the header from the file again.
  cache.remove(path);
  EXPECT_EQ(cache.get(path)->size(), (stage::Size{300, 513}));
}

}  // namespace
