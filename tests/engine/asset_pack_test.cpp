// The built asset pack holds everything its sources promise: every output of the recipes and
// every hand-written file, pictures as real PNGs of their recipe's size, sounds as real MP3
// streams, and scene files and particle definitions that name only what the pack has.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "stage/node.h"
#include "stage/particle_system.h"
#include "stage/scene_files.h"
#include "stage/timeline.h"
#include "support/headless_stage.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Both roots come from build macros. A test that joins a name to kRoot checks that exact path,
// while one that asks PackNames also looks in the search directories below.
const fs::path kRoot = STAGE_ASSET_ROOT;
const fs::path kSources = fs::path(STAGE_SOURCE_DIR) / "assets";
// The order counts: PackNames hands this list to the stage, where an earlier directory wins over a
// later one. The first test also requires each of them to exist as a directory.
const std::vector<std::string> kSearchDirs = {"Armatures", "misc",     "scenes",
                                              "sounds",    "starsPop", "promotion"};

// A file that can't be opened gives an empty string, not an error, so callers check for existence
// wherever two empty strings or an empty stream would mislead them.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each item begins with a line break, so the result can follow a heading directly; an empty list
// gives an empty string.
std::string listed(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += "\n  " + item;
  return out;
}

// What the sources promise: one entry per output file.
struct Promise {
  enum class Kind { Picture, Sound, Copy } kind;
  std::string name;
  std::optional<std::pair<int, int>> size;  // pictures whose recipe gives a plain size
  fs::path source;
  bool meantEmpty = false;  // a picture recipe with no ops draws a transparent picture
};

// Replaces the first "%d" with the plain number, without padding: "butterfly1/%d.png" and 7 give
// "butterfly1/7.png". A pattern without "%d" makes replace() throw std::out_of_range.
std::string frameName(std::string pattern, int frame) {
  pattern.replace(pattern.find("%d"), 2, std::to_string(frame));
  return pattern;
}

// Appends to `out` one promise for a plain entry, or one per frame number for an entry with
// "frames". An entry without a "name" throws, because at() is used.
void promiseEntries(const Json& list, Promise::Kind kind, const fs::path& file,
                    std::vector<Promise>& out) {
  for (const Json& entry : list) {
    // The initialisers follow the member order of Promise. A missing op list counts as an empty
    // one, but a "background" means that something is drawn, so such a picture is not meant to be
    // empty.
    Promise promise{kind, entry.at("name").get<std::string>(), std::nullopt, file,
                    kind == Promise::Kind::Picture && entry.value("ops", Json::array()).empty() &&
                        !entry.contains("background")};
    // An entry without "size" yields a null value, and is_array() has to be asked first because
    // indexing a null by number throws. When either side is not a number the size stays unset, and
    // the picture is later checked only for being a PNG.
    if (const Json& size = entry.value("size", Json());
        size.is_array() && size[0].is_number() && size[1].is_number()) {
      promise.size = {size[0].get<int>(), size[1].get<int>()};
    }
    if (!entry.contains("frames")) {
      out.push_back(promise);
      continue;
    }
    // The pattern is kept apart because promise.name is overwritten on each turn; after the first
    // frame it no longer contains "%d".
    std::string pattern = promise.name;
    // Both ends are included: frames [1, 3] give three promises, and a range whose end lies below
    // its start gives none.
    for (int n = entry["frames"][0]; n <= entry["frames"][1].get<int>(); ++n) {
      promise.name = frameName(pattern, n);
      out.push_back(promise);
    }
  }
}

// The list is built on the first call and shared by the tests after that. If building it throws,
// the static stays uninitialised and the next call tries again, so a broken recipe fails each test
// that asks for promises.
const std::vector<Promise>& promises() {
  static const std::vector<Promise> all = [] {
    std::vector<Promise> out;
    // Only files directly in "recipes" are read, not those in folders below it, and a missing
    // "recipes" directory throws.
    for (const auto& item : fs::directory_iterator(kSources / "recipes")) {
      if (item.path().extension() != ".json") continue;
      Json doc = Json::parse(slurp(item.path()));
      promiseEntries(doc.value("pictures", Json::array()), Promise::Kind::Picture, item.path(),
                     out);
      promiseEntries(doc.value("sounds", Json::array()), Promise::Kind::Sound, item.path(), out);
    }
    // The hand-written tree is optional. The check is needed because the iterator would throw on a
    // directory that doesn't exist.
    if (fs::is_directory(kSources / "root")) {
      for (const auto& item : fs::recursive_directory_iterator(kSources / "root")) {
        if (!item.is_regular_file()) continue;
        // The path below "root" is also the path in the pack: root/scenes/DressUp.csb promises
        // "scenes/DressUp.csb". generic_string() gives forward slashes, as in the recipe names.
        out.push_back({Promise::Kind::Copy,
                       fs::relative(item.path(), kSources / "root").generic_string(), std::nullopt,
                       item.path()});
      }
    }
    return out;
  }();
  return all;
}

// The pointers refer to elements of the static list in promises(). They stay valid because that
// vector is const once built.
std::vector<const Promise*> promisesOf(Promise::Kind kind) {
  std::vector<const Promise*> out;
  for (const Promise& p : promises()) {
    if (p.kind == kind) out.push_back(&p);
  }
  return out;
}

// The extension includes its dot, as in ".csb". Directory iteration has no fixed order, so the
// names are sorted to make the tests visit files and list problems in the same order on each run.
std::vector<std::string> packFilesWithExtension(const std::string& extension) {
  std::vector<std::string> out;
  for (const auto& item : fs::recursive_directory_iterator(kRoot)) {
    if (item.is_regular_file() && item.path().extension() == extension) {
      out.push_back(fs::relative(item.path(), kRoot).generic_string());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// --- the pack's files -------------------------------------------------------------------------

TEST(AssetPack, HasTheSearchDirectoriesAndEveryPromisedFile) {
  std::vector<std::string> absent;
  for (const std::string& dir : kSearchDirs) {
    if (!fs::is_directory(kRoot / dir)) absent.push_back(dir + "/");
  }
  // The message adds the recipe or hand-written file that made the promise, so a failure points to
  // the place to look. All absences are gathered before the single expectation, as in the tests
  // that follow.
  for (const Promise& p : promises()) {
    if (!fs::is_regular_file(kRoot / p.name))
      absent.push_back(p.name + " (" + p.source.string() + ")");
  }
  EXPECT_TRUE(absent.empty()) << "absent from " << kRoot << ":" << listed(absent);
}

// The names every activity screen and the sound service load from the pack.
TEST(AssetPack, HasTheSharedPicturesSoundsAndParticles) {
  // These names are joined to the root as they stand, so a file that sits only in a search
  // directory counts as absent here.
  std::vector<std::string> names = {"black.png",
                                    "soundOn.png",
                                    "soundOff.png",
                                    "home.png",
                                    "next.png",
                                    "camera.png",
                                    "bg.mp3",
                                    "sounds/selection.mp3",
                                    "particles/moveParticle.plist",
                                    "particles/tinyExp.plist",
                                    "particles/DressUpEnd.plist"};
  for (int n = 1; n <= 100; ++n) names.push_back("butterfly1/" + std::to_string(n) + ".png");
  std::vector<std::string> absent;
  for (const auto& name : names) {
    if (!fs::is_regular_file(kRoot / name)) absent.push_back(name);
  }
  EXPECT_TRUE(absent.empty()) << listed(absent);
}

// The names the item grid, the snapshot and the dress-up activity load from the pack.
TEST(AssetPack, HasTheItemGridSnapshotAndDressUpFiles) {
  std::vector<std::string> names = {"scenes/snapShot.csb",     "scenes/DressUp.csb",
                                    "scenes/DressUpPony.csb",  "scenes/DressUpHandIndi.csb",
                                    "scenes/MakeUpBackBg.csb", "particles/shinestar.plist",
                                    "sounds/camera.mp3",       "sounds/completion.mp3",
                                    "sounds/save.mp3",         "sounds/DressUpstart.mp3"};
  for (int r = 0; r <= 10; ++r) names.push_back("sounds/Exp/" + std::to_string(r) + ".mp3");
  for (int r = 0; r <= 3; ++r) {
    names.push_back("sounds/DressUpitemApply/" + std::to_string(r) + ".mp3");
  }
  // Each category needs twelve pictures and twelve small ones, so the four categories add 4 * 12 *
  // 2 = 96 names.
  for (int c = 1; c <= 4; ++c) {
    for (int n = 1; n <= 12; ++n) {
      const std::string folder = "DressUp/Applieditem" + std::to_string(c) + "/";
      names.push_back(folder + std::to_string(n) + ".png");
      names.push_back(folder + "Small/" + std::to_string(n) + ".png");
    }
  }
  std::vector<std::string> absent;
  for (const auto& name : names) {
    if (!fs::is_regular_file(kRoot / name)) absent.push_back(name);
  }
  EXPECT_TRUE(absent.empty()) << listed(absent);
}

// A child sees a real choice: no two items of a category share their picture.
TEST(AssetPack, TheTwelveDressUpItemsOfACategoryDiffer) {
  std::vector<std::string> same;
  for (int c = 1; c <= 4; ++c) {
    const std::string folder = "DressUp/Applieditem" + std::to_string(c) + "/";
    for (int n = 1; n <= 12; ++n) {
      // Starting at n + 1 compares each pair once: 66 pairs in a category. The comparison is by
      // file bytes, so equal pixels stored in different bytes would count as different.
      for (int m = n + 1; m <= 12; ++m) {
        const fs::path a = kRoot / (folder + std::to_string(n) + ".png");
        const fs::path b = kRoot / (folder + std::to_string(m) + ".png");
        // Without the existence check two absent files would both read as empty and be reported as
        // equal. If only the second is absent, its empty contents simply differ from a real
        // picture.
        if (fs::exists(a) && slurp(a) == slurp(b)) {
          same.push_back(folder + std::to_string(n) + " = " + std::to_string(m));
        }
      }
    }
  }
  EXPECT_TRUE(same.empty()) << listed(same);
}

TEST(AssetPack, CopiedFilesEqualTheirSources) {
  std::vector<std::string> differ;
  for (const Promise* p : promisesOf(Promise::Kind::Copy)) {
    // An absent copy is skipped here because the presence test already reports it; this test looks
    // only for contents that differ.
    if (fs::exists(kRoot / p->name) && slurp(kRoot / p->name) != slurp(p->source)) {
      differ.push_back(p->name);
    }
  }
  EXPECT_TRUE(differ.empty()) << "stale copies:" << listed(differ);
}

// Cairo decodes the whole file (every chunk's CRC and the compressed data), not just the header.
TEST(AssetPack, PicturesArePngsOfTheirRecipeSize) {
  std::vector<std::string> bad;
  for (const Promise* p : promisesOf(Promise::Kind::Picture)) {
    fs::path file = kRoot / p->name;
    if (!fs::exists(file)) continue;  // reported by the presence test
    // Cairo returns a surface object even when reading fails and puts the error in its status. The
    // status is therefore asked before the size, and the surface is destroyed on both paths.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      bad.push_back(p->name + ": not a PNG");
    } else if (p->size && (cairo_image_surface_get_width(surface) != p->size->first ||
                           cairo_image_surface_get_height(surface) != p->size->second)) {
      bad.push_back(p->name + ": " + std::to_string(cairo_image_surface_get_width(surface)) + "x" +
                    std::to_string(cairo_image_surface_get_height(surface)) + ", recipe says " +
                    std::to_string(p->size->first) + "x" + std::to_string(p->size->second));
    }
    cairo_surface_destroy(surface);
  }
  EXPECT_TRUE(bad.empty()) << listed(bad);
}

// A fully transparent picture is a recipe that draws nothing by mistake (ops off the canvas,
// opacity zero); a picture meant to be invisible says so with an empty op list.
TEST(AssetPack, PicturesShowSomething) {
  std::vector<std::string> blank;
  for (const Promise* p : promisesOf(Promise::Kind::Picture)) {
    // Frames of an animated entry carry the same flag, since each is a copy of one promise.
    if (p->meantEmpty) continue;
    fs::path file = kRoot / p->name;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    // An absent or undecodable file ends up with an error status and is passed over, as the two
    // tests above report those cases.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      // Cairo requires a flush before the pixel memory is read directly, so that pending drawing
      // has reached it.
      cairo_surface_flush(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      // Rows are found by stride, not by width * 4, because cairo may pad each row.
      int stride = cairo_image_surface_get_stride(surface);
      int width = cairo_image_surface_get_width(surface);
      bool any = false;
      // Both loops stop at the first pixel that isn't fully transparent, so only a blank picture
      // is scanned to its end.
      for (int y = 0; y < cairo_image_surface_get_height(surface) && !any; ++y) {
        for (int x = 0; x < width && !any; ++x) {
          any = data[y * stride + x * 4 + 3] != 0;  // alpha of native-endian ARGB32
        }
      }
      if (!any) blank.push_back(p->name);
    }
    cairo_surface_destroy(surface);
  }
  EXPECT_TRUE(blank.empty()) << "fully transparent:" << listed(blank);
}

// --- sounds ------------------------------------------------------------------------------------

struct Mp3Scan {
  std::string error;  // empty when the stream is made of whole MPEG-1 Layer III frames
  int frames = 0;
  bool mono = true;
  int sampleRate = 0;
  // An MPEG-1 Layer III frame holds 1152 samples, so 383 frames at 44100 Hz last about 10.0
  // seconds. The lower bound of 1 avoids dividing by zero for a stream without frames, which gives
  // 0 seconds.
  double seconds() const { return frames * 1152.0 / std::max(sampleRate, 1); }
};

// Walks the frame headers from the start (after an ID3v2 tag) to the end of the file.
Mp3Scan scanMp3(const std::string& bytes) {
  // Kilobits per second, indexed by the header's four-bit field. The table has 15 entries, so
  // index 15 must be rejected before the lookup; index 0 is rejected too, because it gives no
  // length to step by.
  static const int kBitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int kRates[] = {44100, 48000, 32000};
  Mp3Scan scan;
  std::size_t pos = 0;
  // The tag has a ten-byte header whose last four bytes hold the size, seven bits in each. Bytes
  // 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the first frame is expected at 267. A tag that claims
  // more than the file has skips the loop and is caught by the final check.
  if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
    auto b = [&](int i) {
      return static_cast<std::size_t>(static_cast<unsigned char>(bytes[i]) & 0x7f);
    };
    pos = 10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9));
  }
  while (pos < bytes.size()) {
    if (pos + 4 > bytes.size())
      return scan.error = "truncated header at " + std::to_string(pos), scan;
    // Reads relative to the current frame. The cast matters because a plain char may be signed,
    // and 0xff would then compare as -1.
    auto u = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
    // The mask drops the lowest bit, which only tells whether a checksum follows, so both 0xfa and
    // 0xfb are accepted.
    if (u(0) != 0xff || (u(1) & 0xfe) != 0xfa) {  // sync, MPEG-1, Layer III
      return scan.error = "no MPEG-1 Layer III frame sync at " + std::to_string(pos), scan;
    }
    int bitrate = (u(2) >> 4) & 15, rate = (u(2) >> 2) & 3, padding = (u(2) >> 1) & 1;
    if (bitrate == 0 || bitrate == 15 || rate == 3) {
      return scan.error = "bad bitrate or rate at " + std::to_string(pos), scan;
    }
    scan.sampleRate = kRates[rate];
    // Channel mode 3 is single channel. One frame in another mode makes the result false for the
    // whole stream.
    scan.mono = scan.mono && ((u(3) >> 6) & 3) == 3;
    // At 128 kbit/s and 44100 Hz this is 144 * 128000 / 44100 = 417 after integer division, or 418
    // with the padding byte. The step is positive for each accepted header, so the walk always
    // ends.
    pos += static_cast<std::size_t>(144 * kBitrates[bitrate] * 1000 / kRates[rate] + padding);
    ++scan.frames;
  }
  // The loop also ends when the last step overshoots, so only an exact landing on the end means
  // that the last frame is whole.
  if (pos != bytes.size()) scan.error = "last frame runs past the end";
  return scan;
}

TEST(AssetPack, SoundsAreMonoMp3StreamsAt44100Hz) {
  std::vector<std::string> bad;
  for (const Promise* p : promisesOf(Promise::Kind::Sound)) {
    fs::path file = kRoot / p->name;
    if (!fs::exists(file)) continue;
    Mp3Scan scan = scanMp3(slurp(file));
    if (!scan.error.empty()) {
      // An empty file scans without an error, which is why zero frames is a failure of its own.
      bad.push_back(p->name + ": " + scan.error);
    } else if (scan.frames == 0 || scan.sampleRate != 44100 || !scan.mono) {
      bad.push_back(p->name + ": " + std::to_string(scan.frames) + " frames at " +
                    std::to_string(scan.sampleRate) + " Hz" + (scan.mono ? "" : ", not mono"));
    }
  }
  EXPECT_TRUE(bad.empty()) << listed(bad);
}

TEST(AssetPack, BackgroundMusicIsAShortLoop) {
  Mp3Scan scan = scanMp3(slurp(kRoot / "bg.mp3"));
  ASSERT_TRUE(scan.error.empty()) << scan.error;
  // At 44100 Hz the two bounds admit 307 to 478 frames. An absent file scans as empty, lasts 0
  // seconds and fails here.
  EXPECT_GE(scan.seconds(), 8.0);
  EXPECT_LE(scan.seconds(), 12.5);
}

TEST(Mp3Scan, RejectsWhatIsNotAWholeStream) {
  std::string good = slurp(kRoot / "sounds/selection.mp3");
  // The untouched sound has to pass first; otherwise the rejections below could come from a fault
  // in the sound itself.
  ASSERT_TRUE(scanMp3(good).error.empty());
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The PNG fails at its first byte. The shortest frame the scan accepts is 96 bytes, so cutting
  // 10 bytes leaves the last frame incomplete. The two inserted bytes shift what follows, so a
  // later header is not where the frame lengths lead. The sound must have at least 417 bytes, or
  // substr() throws.
  const Case cases[] = {
      {"a PNG", slurp(kRoot / "home.png")},
      {"cut in a frame", good.substr(0, good.size() - 10)},
      {"bytes inserted in a frame", good.substr(0, 417) + "xx" + good.substr(417)},
  };
  for (const Case& c : cases) EXPECT_FALSE(scanMp3(c.bytes).error.empty()) << c.what;
}

// --- scene files and particle definitions ---------------------------------------------------

// Resolves names the way the game does: the asset root, then the search directories.
class PackNames {
 public:
  PackNames() : stage_({.realAssets = true, .searchPaths = kSearchDirs}) {}
  // Unlike a check on kRoot / name, this finds a file by its bare name when it lies in one of the
  // search directories.
  bool has(const std::string& name) { return stage_->assets().exists(name); }
  stagetest::HeadlessStage& stage() { return stage_; }

 private:
  stagetest::HeadlessStage stage_;
};

// Walks the tree depth first. `paths` receives each descendant's path below the root, such as
// "Pony" and then "Pony/MainBone", without the root's own name; `named` receives pairs of kind and
// file name, the root's included.
void collectNodeNames(const Json& node, const std::string& path, std::set<std::string>& paths,
                      std::vector<std::pair<std::string, std::string>>& named) {
  if (node.contains("picture")) named.emplace_back("picture", node["picture"]);
  if (node.contains("file")) named.emplace_back("file", node["file"]);
  for (const Json& child : node.value("children", Json::array())) {
    std::string name = child.value("name", "");
    std::string childPath = path.empty() ? name : path + "/" + name;
    paths.insert(childPath);
    collectNodeNames(child, childPath, paths, named);
  }
}

// Every picture and particle file a scene file names, and every node its tracks animate (for
// files with a tree of their own: a timeline-only file animates the tree it is run on).
std::vector<std::string> sceneFileLacks(const std::string& file, PackNames& pack) {
  std::vector<std::string> lacks;
  Json doc;
  // Only the parse is guarded, so a broken file becomes one reported line and the caller goes on
  // to the next file.
  try {
    doc = Json::parse(slurp(kRoot / file));
  } catch (const Json::exception& e) {
    return {file + ": not JSON: " + e.what()};
  }
  // The empty path stands for the root itself, so a track with an empty or absent "node" is
  // accepted. Because this entry is always there, a size above 1 below means that the root has
  // children.
  std::set<std::string> paths = {""};
  std::vector<std::pair<std::string, std::string>> named;
  collectNodeNames(doc.value("root", Json::object()), "", paths, named);
  const Json& timeline = doc.value("timeline", Json::object());
  bool ownTree = paths.size() > 1;  // a file with a bare root holds a timeline for other trees
  for (const Json& track : timeline.value("tracks", Json::array())) {
    std::string node = track.value("node", "");
    if (ownTree && !paths.count(node)) {
      lacks.push_back(file + ": track on node \"" + node + "\"");
    }
    // The key values of a picture track are file names too, and they join the names collected from
    // the tree. Values of other properties are not looked up.
    if (track.value("property", "") != "picture") continue;
    for (const Json& key : track.value("keys", Json::array()))
      named.emplace_back("picture", key["value"]);
  }
  for (const auto& [kind, name] : named) {
    // The finished line serves as the key for duplicates, so a picture used by many nodes or keys
    // is reported once per scene file.
    std::string line = file + ": " + kind + " \"" + name + "\"";
    if (!pack.has(name) && std::find(lacks.begin(), lacks.end(), line) == lacks.end()) {
      lacks.push_back(line);
    }
  }
  return lacks;
}

TEST(AssetPack, SceneFilesNameOnlyPicturesFilesAndNodesThePackHas) {
  PackNames pack;
  std::vector<std::string> lacks;
  for (const std::string& file : packFilesWithExtension(".csb")) {
    auto more = sceneFileLacks(file, pack);
    lacks.insert(lacks.end(), more.begin(), more.end());
  }
  EXPECT_TRUE(lacks.empty()) << listed(lacks);
}

TEST(AssetPack, ParticleDefinitionsNameTexturesThePackHas) {
  PackNames pack;
  std::vector<std::string> lacks;
  for (const std::string& file : packFilesWithExtension(".plist")) {
    // With exceptions switched off a broken file gives a discarded value, so it is listed and the
    // remaining files are still checked. Despite the extension, the contents are expected to be
    // JSON.
    Json doc = Json::parse(slurp(kRoot / file), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      lacks.push_back(file + ": not a JSON object");
    } else if (!doc.contains("texture") || !pack.has(doc["texture"].get<std::string>())) {
      lacks.push_back(file + ": texture \"" + doc.value("texture", "") + "\"");
    }
  }
  EXPECT_TRUE(lacks.empty()) << listed(lacks);
}

// The engine's own loaders on a headless stage: every file parses, and building its tree,
// starting its timeline and showing every frame of every animation records no miss.
TEST(AssetPack, SceneFilesLoadOnAHeadlessStageWithoutMisses) {
  PackNames pack;
  stage::Stage& stage = pack.stage().stage();
  std::vector<std::string> problems;
  for (const std::string& file : packFilesWithExtension(".csb")) {
    std::string error;
    // Parsing first gives the parser's own error text. A file that fails here is not loaded, so
    // its fault isn't reported a second time as misses.
    if (!stage::parseSceneFile(slurp(kRoot / file), error)) {
      problems.push_back(file + ": " + error);
      continue;
    }
    // The record belongs to the stage, which all files share. Clearing it before loading ties the
    // entries read below to this file alone.
    stage.missing().clear();
    std::shared_ptr<stage::Node> root = stage.sceneFiles().createNode(file);
    std::shared_ptr<stage::Timeline> timeline = stage.sceneFiles().createTimeline(file);
    // A root without children belongs to a timeline meant for another tree, so running it here
    // would prove nothing about its nodes.
    if (root && timeline && !root->children().empty()) {
      root->runAction(timeline);
      Json doc = Json::parse(slurp(kRoot / file));
      for (const Json& animation :
           doc.value("timeline", Json::object()).value("animations", Json::array())) {
        // The end frame is included. An animation that gives neither bound shows frame 0 only.
        for (int f = animation.value("start", 0); f <= animation.value("end", 0); ++f) {
          timeline->gotoFrameAndPause(f);
        }
      }
    }
    for (const auto& [kind, name] : stage.missing().entries()) {
      problems.push_back(file + ": missing " + kind + " \"" + name + "\"");
    }
  }
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST(AssetPack, ParticleDefinitionsParseAndLoad) {
  PackNames pack;
  stage::Stage& stage = pack.stage().stage();
  std::vector<std::string> problems;
  for (const std::string& file : packFilesWithExtension(".plist")) {
    stage::ParticleDefinition definition;
    std::string error;
    if (!stage::parseParticleDefinition(slurp(kRoot / file), definition, error)) {
      problems.push_back(file + ": " + error);
      continue;
    }
    // Cleared after the parse and before the creation, so the entries read below come from this
    // definition only.
    stage.missing().clear();
    auto system = stage::ParticleSystem::create(stage, file);
    for (const auto& [kind, name] : stage.missing().entries()) {
      problems.push_back(file + ": missing " + kind + " \"" + name + "\"");
    }
  }
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

// The names the spa activity loads: the nodes it looks up (paths below the file's root), the
// animations it plays on each timeline, and its pictures and sounds.
struct SceneFileNames {
  const char* file;
  std::vector<std::string> nodes;
  std::vector<std::string> animations;
};

// Both bounds are included: "btn", 0, 8 gives the nine names btn0 to btn8. The suffix goes after
// the number, as in "Hairstyles/1.png".
std::vector<std::string> indexedNames(const std::string& text, int first, int last,
                                      const std::string& suffix = "") {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) out.push_back(text + std::to_string(i) + suffix);
  return out;
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// `names.file` is a bare name: the stage finds it through the search directories, while the
// animation names are read straight from the "scenes" directory. A file that doesn't load gives
// one line and ends the check, as there is no tree to search.
std::vector<std::string> sceneFileNameLacks(const SceneFileNames& names, PackNames& pack) {
  std::vector<std::string> lacks;
  std::shared_ptr<stage::Node> root = pack.stage()->sceneFiles().createNode(names.file);
  if (root == nullptr) return {std::string(names.file) + ": does not load"};
  for (const std::string& path : names.nodes) {
    // The parentheses make the right-hand side a std::string first; without them two character
    // pointers would be added, which doesn't compile.
    if (root->findByPath(path) == nullptr) lacks.push_back(names.file + (": node " + path));
  }
  std::set<std::string> animations;
  Json doc = Json::parse(slurp(kRoot / "scenes" / names.file), nullptr, false);
  for (const Json& a : doc.value("timeline", Json::object()).value("animations", Json::array())) {
    animations.insert(a.value("name", ""));
  }
  for (const std::string& name : names.animations) {
    if (!animations.contains(name)) lacks.push_back(names.file + (": animation " + name));
  }
  return lacks;
}

TEST(AssetPack, HasEveryNameTheSpaLoads) {
  const std::string face = "Pony/MainBone/BodyBone/NeckBone/faceBone/";
  // A file with an empty node list must still load and contain the listed animations.
  const std::vector<SceneFileNames> files = {
      {"Spa.csb",
       joined({indexedNames("btn", 0, 8),
               indexedNames("dummy", 0, 3),
               indexedNames("Colourgrid/style", 0, 5),
               indexedNames(face + "pimple", 0, 2),
               {"btn1/shower", "btn4/Air", "bubble", "shinestar", "apppromotionbtn", "BackBg",
                "BackBg/Butterfly0", "BackBg/Butterfly1", face + "Mask", face + "facedrop",
                face + "HairPuffBone/ShampooBubble0", face + "HairPuffBone/waterDrop",
                face + "HairPuffBone/RaufHair", face + "HairPuffBone/puff",
                face + "hairBackBone/ShampooBubble1", face + "hairBackBone/waterdrop",
                face + "hairBackBone/roughhair"}}),
       joined({indexedNames("btnAni", 0, 8),
               indexedNames("btnEmpty", 0, 8),
               {"ShowerEmpty", "ShowerAni", "ShampooDrop0", "StreamerWorking", "RemoveButton",
                "RemoveButton1", "RemoveStyleGrid"}})},
      {"SpaPony.csb", {}, {"Breathing", "MakeUp0", "MakeUp1"}},
      {"MakeUpBackBg.csb", {}, {"BirdAni"}},
  };
  PackNames pack;
  std::vector<std::string> lacks;
  for (const SceneFileNames& names : files) {
    auto more = sceneFileNameLacks(names, pack);
    lacks.insert(lacks.end(), more.begin(), more.end());
  }
  const std::vector<std::string> picturesAndSounds = joined(
      {indexedNames("Hairstyles/", 1, 6, ".png"),
       indexedNames("Hairstyles/colours/", 1, 6, ".png"),
       indexedNames("sounds/Exp/", 0, 10, ".mp3"),
       indexedNames("sounds/MakeUpApplyitem/", 0, 3, ".mp3"),
       {"sounds/spastart.mp3", "sounds/rubbing-sound.mp3", "sounds/shower.mp3",
        "sounds/towelrub.mp3", "sounds/steamer.mp3", "sounds/tweezer.mp3", "sounds/maskend.mp3",
        "sounds/showerend.mp3", "sounds/towelstr.mp3", "sounds/mask-drop.mp3",
        "sounds/dryerstr.mp3", "sounds/combingstr.mp3", "sounds/completion-sound-1.mp3"}});
  for (const std::string& name : picturesAndSounds) {
    // Asked through the pack's lookup, so these names may lie below the root or below a search
    // directory.
    if (!pack.has(name)) lacks.push_back(name);
  }
  EXPECT_TRUE(lacks.empty()) << listed(lacks);
}

}  // namespace
