// Scene files: the strict parser and the error each bad input gives, trees built with every
// property, a fresh tree or timeline at every load from a parsed file kept in the cache, and
// missing or broken files recorded without a crash.

#include "stage/scene_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "stage/particle_system.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/timeline.h"
#include "support/headless_stage.h"
#include "support/temp_dir.h"

namespace {

using stagetest::HeadlessStage;
using Misses = std::vector<std::pair<std::string, std::string>>;

// Starts from one empty node and wraps it as a lone child `depth` times, so the innermost node
// lies `depth` steps below the root. nested(2) gives {"root": {"children": [{"children": [{}]}]}}.
// The root is step 0, which is why nested(64) passes and nested(65) is refused.
std::string nested(int depth) {
  std::string text = "{}";
  for (int i = 0; i < depth; ++i) text = "{\"children\": [" + text + "]}";
  return "{\"root\": " + text + "}";
}

// A root with `children` empty children, padded with spaces to `bytes` bytes when given.
std::string wide(int children, std::size_t bytes = 0) {
  // The root is a node too, so the tree holds `children` + 1 nodes: wide(4095) has 4096.
  std::string list;
  for (int i = 0; i < children; ++i) list += i ? ",{}" : "{}";
  std::string text = "{\"root\": {\"children\": [" + list + "]}}";
  // The spaces go in just before the last closing brace, where JSON ignores them. The text reaches
  // exactly `bytes` bytes and the tree stays the same. A text already that long is left alone.
  if (text.size() < bytes) text.insert(text.size() - 1, bytes - text.size(), ' ');
  return text;
}

// `members` goes between the brackets as it stands, so it must be whole track objects, with commas
// between them if there are several. The empty root keeps the rest of the document valid, and the
// error can then come from the track alone.
std::string track(const std::string& members) {
  return R"({"root": {}, "timeline": {"tracks": [)" + members + "]}}";
}

// The same wrapping for animations. `list` may hold several objects separated by commas but no
// comma at the end, which would not be JSON.
std::string animations(const std::string& list) {
  return R"({"root": {}, "timeline": {"animations": [)" + list + "]}}";
}

TEST(SceneFileParser, RejectsBadInputsNamingTheirPlace) {
  struct Row {
    std::string text;
    std::string error;
    // When set, `error` may stand anywhere in the message (it is looked up with find). Used where
    // the message goes on in the JSON reader's own words, or starts with a long path of children.
    bool prefixOnly = false;
  };
  // An opened track, cut off inside its keys array. A row appends its keys and then "]}" to close
  // the array and the track; with "]}" alone the array is empty.
  const std::string key = R"({"node": "a", "property": "rotation", "keys": [)";
  // Each row breaks one rule, and the error names the place by its path, with indices from 0. In
  // wide(4096) the root is node 1 and children[0] to children[4094] are nodes 2 to 4096, so
  // children[4095] is the first one too many. 1e400 does not fit a double and is reported as a
  // JSON error. Equal frames (5 after 5) are refused as well as falling ones.
  const Row rows[] = {
      {R"({"root": )", "document: not JSON (", true},
      {R"({"root": {"rotation": 1e400}})", "document: not JSON (", true},
      {"[]", "document: expected an object"},
      {"{}", R"(document: missing member "root")"},
      {R"({"root": {}, "extra": 1})", R"(document: unknown member "extra")"},
      {R"({"root": 3})", "root: expected an object"},
      {R"({"root": {"type": "button"}})",
       R"(root.type: unknown node type "button" (node, sprite or particle))"},
      {R"({"root": {"colour": [1, 2, 3]}})", R"(root: unknown member "colour")"},
      {R"({"root": {"picture": "a.png"}})", R"(root: unknown member "picture")"},
      {R"({"root": {"type": "sprite", "autoStart": true}})", R"(root: unknown member "autoStart")"},
      {R"({"root": {"children": [{"type": "particle"}]}})",
       R"(root.children[0]: missing member "file")"},
      {R"({"root": {"children": [{}, {"position": [1]}]}})",
       "root.children[1].position: expected [x, y]"},
      {R"({"root": {"anchor": [0, "1"]}})", "root.anchor: expected [x, y]"},
      {R"({"root": {"scale": "big"}})", "root.scale: expected a number or [sx, sy]"},
      {R"({"root": {"scale": [1, 2, 3]}})", "root.scale: expected a number or [sx, sy]"},
      {R"({"root": {"rotation": null}})", "root.rotation: expected a number"},
      {R"({"root": {"opacity": 300}})", "root.opacity: expected an integer in 0..255"},
      {R"({"root": {"opacity": 0.5}})", "root.opacity: expected an integer in 0..255"},
      {R"({"root": {"color": [0, 0, 256]}})", "root.color[2]: expected an integer in 0..255"},
      {R"({"root": {"color": [0, 0]}})", "root.color: expected [r, g, b] with integers 0..255"},
      {R"({"root": {"visible": 1}})", "root.visible: expected true or false"},
      {R"({"root": {"size": [-1, 5]}})", "root.size: a size cannot be negative"},
      {R"({"root": {"z": 1.5}})", "root.z: expected an integer in -1000000..1000000"},
      {R"({"root": {"children": {}}})", "root.children: expected an array"},
      {R"({"root": {"name": 5}})", "root.name: expected a string"},
      {nested(65), "nodes nested deeper than 64", true},
      {wide(4096), "root.children[4095]: more than 4096 nodes"},
      {wide(1, 1024 * 1024 + 1), "document: larger than 1048576 bytes"},
      {R"({"root": {}, "timeline": []})", "timeline: expected an object"},
      {R"({"root": {}, "timeline": {"track": []}})", R"(timeline: unknown member "track")"},
      {track(R"({"node": "a", "property": "skew", "keys": []})"),
       R"(timeline.tracks[0].property: unknown property "skew" (position, scale, rotation, )"
       R"(opacity, visible, color or picture))"},
      {track(R"({"property": "scale", "keys": []})"),
       R"(timeline.tracks[0]: missing member "node")"},
      {track(key + "]}"), "timeline.tracks[0].keys: a track needs at least one key"},
      {track(key + R"({"frame": 5, "value": 1}, {"frame": 5, "value": 2}]})"),
       "timeline.tracks[0].keys[1].frame: keys must be sorted by frame, each frame once (5 "
       "follows 5)"},
      {track(key + R"({"frame": -1, "value": 1}]})"),
       "timeline.tracks[0].keys[0].frame: expected an integer in 0..1000000"},
      {track(key + R"({"frame": 0}]})"), R"(timeline.tracks[0].keys[0]: missing member "value")"},
      {track(key + R"({"frame": 0, "value": 1, "ease": "bounce"}]})"),
       R"(timeline.tracks[0].keys[0].ease: unknown ease "bounce" (linear, easeInOut or hold))"},
      {track(key + R"({"frame": 0, "value": 1, "tween": true}]})"),
       R"(timeline.tracks[0].keys[0]: unknown member "tween")"},
      {track(R"({"node": "a", "property": "visible", "keys": [{"frame": 0, "value": 1}]})"),
       "timeline.tracks[0].keys[0].value: expected true or false"},
      {track(R"({"node": "a", "property": "opacity", "keys": [{"frame": 0, "value": 256}]})"),
       "timeline.tracks[0].keys[0].value: expected a number in 0..255"},
      {track(R"({"node": "a", "property": "picture", "keys": [{"frame": 0, "value": 1}]})"),
       "timeline.tracks[0].keys[0].value: expected a string"},
      {animations(R"({"name": "a", "start": 10, "end": 5})"),
       "timeline.animations[0]: end comes before start"},
      {animations(R"({"name": "a", "start": 0, "end": 5}, {"name": "a", "start": 6, "end": 9})"),
       R"(timeline.animations[1].name: animation "a" is defined twice)"},
      {animations(R"({"name": "", "start": 0, "end": 5})"),
       "timeline.animations[0].name: an animation needs a name"},
      {animations(R"({"name": "a", "start": 0, "end": 5, "loop": true})"),
       R"(timeline.animations[0]: unknown member "loop")"},
      {animations(R"({"name": "a", "end": 5})"),
       R"(timeline.animations[0]: missing member "start")"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    std::string error;
    // A refused text must give both a null result and a message. The message is compared in full
    // unless the row says otherwise, so rewording an error in the parser means changing its row
    // here.
    EXPECT_EQ(stage::parseSceneFile(r.text, error), nullptr);
    if (r.prefixOnly) {
      EXPECT_NE(error.find(r.error), std::string::npos) << error;
    } else {
      EXPECT_EQ(error, r.error);
    }
  }
  // The limits themselves are taken: 64 levels, 4096 nodes (the root and 4095 children),
  // 1048576 bytes.
  for (const std::string& text : {nested(64), wide(4095), wide(1, 1024 * 1024)}) {
    // The string starts out non-empty to show that a successful parse clears what an earlier
    // failure left in it.
    std::string error = "stale";
    EXPECT_NE(stage::parseSceneFile(text, error), nullptr) << error;
    EXPECT_EQ(error, "");
  }
  // Checks the helper rather than the parser: if the padding were off by a byte, the accepted text
  // would no longer sit on the limit and the refused one would no longer be a single byte past it.
  EXPECT_EQ(wide(1, 1024 * 1024).size(), 1024u * 1024u);
}

// A timeline with 20,000 animations (a file near the 1 MiB limit) parses, and a name given
// again at its very end is still found (the check is linear: bench_scene_file_parse measures
// it).
TEST(SceneFileParser, FindsADuplicateAmongManyAnimations) {
  // Entries are 37 to 41 bytes long, about 809,000 bytes in all, so the text stays below the
  // 1048576 limit and the size check cannot be what refuses it.
  std::string list;
  for (int i = 0; i < 20000; ++i) {
    list += R"({"name": "a)" + std::to_string(i) + R"(", "start": 0, "end": 1},)";
  }
  std::string error;
  // The loop leaves a comma after the last entry. It is cut off here to make valid JSON and kept
  // for the second parse, where one more entry follows it.
  EXPECT_NE(stage::parseSceneFile(animations(list.substr(0, list.size() - 1)), error), nullptr)
      << error;
  // The names a0 to a19999 take indices 0 to 19999, so the repeated a0 is at index 20000. The
  // error names the second use of the name, not the first.
  list += R"({"name": "a0", "start": 0, "end": 1})";
  EXPECT_EQ(stage::parseSceneFile(animations(list), error), nullptr);
  EXPECT_EQ(error, R"(timeline.animations[20000].name: animation "a0" is defined twice)");
}

// Every scene file of the source tree follows the format.
TEST(SceneFileParser, AcceptsEverySceneFileOfTheProject) {
  int files = 0;
  for (const char* dir : {"/assets/root", "/tests/fixtures"}) {
    // This form of the iterator throws when the directory does not exist, so a wrong
    // STAGE_SOURCE_DIR fails the test instead of skipping the files.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(STAGE_SOURCE_DIR) + dir)) {
      if (entry.path().extension() != ".csb") continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      std::string error;
      EXPECT_NE(stage::parseSceneFile(text.str(), error), nullptr) << error;
      ++files;
    }
  }
  // Without a lower bound the test would also pass if the loop found no scene file at all.
  EXPECT_GT(files, 2);
}

// The expected values repeat what sf_tree.csb says, so a change to that file has to be matched
// here.
TEST(SceneFiles, BuildEveryKindOfNodeWithItsProperties) {
  HeadlessStage h;
  std::shared_ptr<stage::Node> root = h->sceneFiles().createNode("sf_tree.csb");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "sfRoot");
  EXPECT_EQ(root->contentSize(), (stage::Size{960, 640}));
  EXPECT_EQ(root->anchorPoint(), (stage::Vec2{0, 0}));

  // The cast checks the kind of node as well as its name: it gives null when the child is not a
  // Sprite, and the assertion stops the test before the pointer is used.
  auto* pic = dynamic_cast<stage::Sprite*>(root->childByName("pic"));
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->position(), (stage::Vec2{100, 200}));
  EXPECT_EQ(pic->anchorPoint(), (stage::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(pic->contentSize(), (stage::Size{37, 23}));
  EXPECT_EQ(pic->scaleX(), 2);
  EXPECT_EQ(pic->scaleY(), 3);
  EXPECT_EQ(pic->rotation(), 30);
  EXPECT_EQ(pic->opacity(), 128);
  EXPECT_EQ(pic->color(), (stage::Color3{10, 20, 30}));
  EXPECT_FALSE(pic->isVisible());
  EXPECT_EQ(pic->localZOrder(), 5);

  auto* stretched = dynamic_cast<stage::Sprite*>(root->childByName("stretched"));
  ASSERT_NE(stretched, nullptr);
  EXPECT_EQ(stretched->contentSize(), (stage::Size{10, 12}));
  EXPECT_EQ(stretched->anchorPoint(), (stage::Vec2{0, 1}));
  EXPECT_EQ(stretched->scaleY(), 0.5f);
  auto* empty = dynamic_cast<stage::Sprite*>(root->childByName("empty"));
  ASSERT_NE(empty, nullptr);
  // A sprite may have no texture: the node is still built as a Sprite and keeps its place among
  // the children.
  EXPECT_EQ(empty->texture(), nullptr);

  // Drawing order follows z (the group at -1 first, "pic" at 5 last), ties in file order.
  std::vector<std::string> order;
  for (const stage::Node* c : root->sortedChildren()) order.push_back(c->name());
  EXPECT_EQ(order, (std::vector<std::string>{"group", "stretched", "empty", "lost", "pic"}));

  auto* sparks = dynamic_cast<stage::ParticleSystem*>(root->findByPath("group/sparks"));
  auto* idle = dynamic_cast<stage::ParticleSystem*>(root->findByPath("group/idle"));
  ASSERT_NE(sparks, nullptr);
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(sparks->anchorPoint(), (stage::Vec2{0.5f, 0.5f}));
  // One system runs as soon as it is built and the other waits. Both are checked before the tree
  // joins a scene, so the difference comes from the file and not from running the stage.
  EXPECT_TRUE(sparks->isActive());
  EXPECT_FALSE(idle->isActive());
  auto scene = stage::Scene::create();
  scene->addChild(root);
  h->runWithScene(scene);
  h.stepSeconds(1);
  // The counts are taken after one stepped second. The same step leaves the idle system at 0, so
  // being in a running scene does not start it.
  EXPECT_EQ(sparks->particleCount(), 30u);
  EXPECT_EQ(idle->particleCount(), 0u);

  // The absent picture is recorded once and does not stop the load: all five children were built
  // and sorted above.
  EXPECT_EQ(h->missing().entries(), (Misses{{"picture", "pictures/absent.png"}}));
  EXPECT_EQ(h->validate(), "");
}

TEST(SceneFiles, EachLoadBuildsAFreshTreeFromTheCachedDocument) {
  stagetest::TempDir assets;
  const std::string file = assets.file("sf_cached.csb");
  // The file lies in a temporary directory that serves as the asset root, so the test can rewrite
  // it while the stage is running.
  stagetest::writeFile(file, R"({"root": {"name": "first", "children": [{"name": "kid"}]},
    "timeline": {"animations": [{"name": "a", "start": 0, "end": 1}]}})");
  HeadlessStage h({.assetRoot = assets.path()});
  stage::SceneFiles& files = h->sceneFiles();

  std::shared_ptr<stage::Node> one = files.createNode("sf_cached.csb");
  std::shared_ptr<stage::Node> two = files.createNode("sf_cached.csb");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  // Both trees are alive here, so different addresses mean different objects. The children are
  // compared too, since two new roots could still share them.
  EXPECT_NE(one, two);
  EXPECT_NE(one->childByName("kid"), two->childByName("kid"));
  std::shared_ptr<stage::Timeline> t1 = files.createTimeline("sf_cached.csb");
  std::shared_ptr<stage::Timeline> t2 = files.createTimeline("sf_cached.csb");
  EXPECT_NE(t1, t2);
  EXPECT_TRUE(t1->hasAnimation("a"));

  // Parsed once: a changed file shows only after the cache is cleared.
  stagetest::writeFile(file, R"({"root": {"name": "second"}})");
  // The file on disk already says "second", so "first" can only come from the document kept in
  // memory. One clearCache call is enough for the next load to read the file again.
  EXPECT_EQ(files.createNode("sf_cached.csb")->name(), "first");
  files.clearCache();
  EXPECT_EQ(files.createNode("sf_cached.csb")->name(), "second");
  // The new text has no timeline. The result is still a usable timeline without animations, and
  // the last check shows that this does not count as a missing file.
  EXPECT_FALSE(files.createTimeline("sf_cached.csb")->hasAnimation("a"));
  EXPECT_TRUE(h->missing().entries().empty());
}

TEST(SceneFiles, MissingAndBrokenFilesAreRecordedEveryTimeWithoutACrash) {
  stagetest::TempDir assets;
  stagetest::writeFile(assets.file("sf_broken.csb"), R"({"root": {"colour": [1, 2, 3]}})");
  // About 900,000 bytes (3 for each child), which is below the size limit. The file is therefore
  // refused for its 300,001 nodes and not for its length.
  stagetest::writeFile(assets.file("sf_huge.csb"), wide(300000));
  HeadlessStage h({.assetRoot = assets.path()});

  EXPECT_EQ(stage::loadSceneNode(h.stage(), "sf_absent.csb"), nullptr);
  // The two loaders fail differently: a node load gives null, while a timeline load gives an empty
  // timeline that callers can use without a null check.
  std::shared_ptr<stage::Timeline> timeline = stage::loadTimeline(h.stage(), "sf_absent.csb");
  ASSERT_NE(timeline, nullptr);
  EXPECT_FALSE(timeline->hasAnimation("any"));
  EXPECT_EQ(stage::loadSceneNode(h.stage(), "sf_broken.csb"), nullptr);
  EXPECT_EQ(stage::loadSceneNode(h.stage(), "sf_broken.csb"), nullptr);
  EXPECT_EQ(stage::loadSceneNode(h.stage(), "sf_huge.csb"), nullptr);
  // Five failed loads give five entries in call order. The first two are the node load and the
  // timeline load of the same absent file. A file that exists but does not parse is recorded under
  // the same kind, "file".
  EXPECT_EQ(h->missing().entries(), (Misses{{"file", "sf_absent.csb"},
                                            {"file", "sf_absent.csb"},
                                            {"file", "sf_broken.csb"},
                                            {"file", "sf_broken.csb"},
                                            {"file", "sf_huge.csb"}}));
  std::vector<std::pair<stage::LogLevel, std::string>> errors;
  // Other levels are left out. The absent file adds no line at error level, so three lines remain:
  // two for the broken file, loaded twice, and one for the huge one.
  for (const auto& line : h.rec.log->lines) {
    if (line.first == stage::LogLevel::error) errors.push_back(line);
  }
  const std::string broken = R"(scene file sf_broken.csb: root: unknown member "colour")";
  EXPECT_EQ(errors, (std::vector<std::pair<stage::LogLevel, std::string>>{
                        {stage::LogLevel::error, broken},
                        {stage::LogLevel::error, broken},
                        {stage::LogLevel::error,
                         "scene file sf_huge.csb: root.children[4095]: "
                         "more than 4096 nodes"}}));
  EXPECT_TRUE(h.trace.contains("missing", {{"kind", "file"}, {"name", "sf_broken.csb"}}));
}

}  // namespace
