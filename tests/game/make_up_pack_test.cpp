// The asset pack has every name the make-up activity loads: the pictures of all twelve items of
// the four catalogue rows (tools, layers, thumbnails), the sounds, the nodes and bone paths of
// its scene files and the animations it plays, taken from the names the code uses.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/activity_frame_values.h"
#include "activities/item_grid_names.h"
#include "activities/item_grid_values.h"
#include "activities/make_up_names.h"
#include "app/app_names.h"
#include "stage/node.h"
#include "stage/scene_files.h"
#include "stage/timeline.h"
#include "support/headless_stage.h"

namespace {

using namespace stablestyle::make_up_names;

// Both tests gather names from the shared constant tables, look each one up on a stage of their
// own that searches the real asset directories, and collect what is absent, so one run reports
// every gap. The first asks only whether files exist. The second builds the node trees, resolves
// paths in them, then plays the animations and reads the stage's record of missing names.
stagetest::HeadlessStageOptions packOptions() {
  stagetest::HeadlessStageOptions o;
  o.realAssets = true;
  for (const char* dir : stablestyle::app_names::kSearchDirectories) o.searchPaths.push_back(dir);
  return o;
}

std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += "\n  " + n;
  return out;
}

TEST(MakeUpPack, HasThePicturesOfEveryItemAndEverySound) {
  stagetest::HeadlessStage h(packOptions());
  std::vector<std::string> names;
  // Items are numbered from 1 but rows from 0. The row index also picks the grid folder, so the
  // catalogue and the grid's folders must keep the same order.
  for (int n = 1; n <= 12; ++n) {
    for (int c = 0; c < static_cast<int>(kCatalogue.size()); ++c) {
      const MakeUpTool& row = kCatalogue[c];
      names.push_back(row.toolPicture.of(n));
      for (std::size_t k = 0; k < row.layerCount; ++k) names.push_back(row.layers[k].picture.of(n));
      // A null path marks a row that places no picture of its own, so no name is expected for it.
      if (row.placed.path != nullptr) names.push_back(row.placed.picture.of(n));
      names.push_back(
          stablestyle::item_grid_names::thumbnailPicture(stablestyle::kMakeUpGrid.folders[c], n));
    }
  }
  for (const MakeUpTool& row : kCatalogue) names.push_back(row.finishSound);
  for (int r = 0; r < kApplySoundCount; ++r) names.push_back(applySound(r));
  // Praise sounds count from 0: a count of 3 would ask for the prefix followed by 0.mp3, 1.mp3 and
  // 2.mp3.
  for (int r = 0; r < stablestyle::kMakeUpFrame.praiseSoundCount; ++r) {
    names.push_back(stablestyle::kMakeUpFrame.praiseSoundPrefix + std::to_string(r) + ".mp3");
  }
  names.push_back(kRubbingSound);
  names.push_back(stablestyle::kMakeUpFrame.startSound);
  std::vector<std::string> absent;
  for (const std::string& name : names) {
    if (!h->assets().exists(name)) absent.push_back(name);
  }
  EXPECT_TRUE(absent.empty()) << listed(absent);
}

// The main file holds the tools, zones, hand, shine and the pony with its face; the pony file's
// tree repeats the face (its timeline runs on the pony); every animation plays.
TEST(MakeUpPack, SceneFilesHaveTheNodesAndAnimationsTheSceneUses) {
  stagetest::HeadlessStage h(packOptions());
  std::vector<std::string> absent;
  std::vector<std::string> paths = {kHandPointerNode, std::string(kZoneNode) + "0",
                                    std::string(kZoneNode) + "1", kShineStarsNode};
  for (const MakeUpTool& row : kCatalogue) paths.push_back(row.toolNode);
  // Kept relative to the face bone so that one list serves both trees: the main file puts "Pony/"
  // and the bone path in front, the pony file the bone path alone.
  std::vector<std::string> face = {kLipSprite, kMouthSprite, kLensLayer};
  for (const MakeUpTool& row : kCatalogue) {
    for (std::size_t k = 0; k < row.layerCount; ++k) face.push_back(row.layers[k].path);
  }
  for (const std::string& f : face) paths.push_back(std::string("Pony/") + kFaceBonePath + "/" + f);

  std::shared_ptr<stage::Node> root =
      h->sceneFiles().createNode(stablestyle::kMakeUpFrame.mainFile);
  // Stops the test here, since the lookups below go through this pointer.
  ASSERT_NE(root, nullptr);
  for (const std::string& p : paths) {
    if (root->findByPath(p) == nullptr) absent.push_back("MakeUp.csb: " + p);
  }
  std::shared_ptr<stage::Node> pony =
      h->sceneFiles().createNode(stablestyle::kMakeUpFrame.ponyFile);
  ASSERT_NE(pony, nullptr);
  for (const std::string& f : face) {
    if (pony->findByPath(std::string(kFaceBonePath) + "/" + f) == nullptr) {
      absent.push_back("MakeUpPony.csb: " + f);
    }
  }
  // Does not end the test, so the animations are still tried when a node is absent.
  EXPECT_TRUE(absent.empty()) << listed(absent);

  struct Played {
    const char* file;
    std::vector<std::string> animations;
  };
  std::vector<std::string> hand;
  for (int c = 0; c < 4; ++c) {
    hand.push_back(kHandAnimation + std::to_string(c));
    hand.push_back(kHandEmptyAnimation + std::to_string(c));
  }
  const Played played[] = {
      {stablestyle::kMakeUpFrame.mainFile, {kButtonAnimation, kButtonEmptyAnimation}},
      {stablestyle::kMakeUpFrame.ponyFile,
       {"Breathing", kCatalogue[0].ponyAnimation, kCatalogue[1].ponyAnimation}},
      {kHandFile, hand},
  };
  // Drops what building the two trees above recorded; the entries read at the end come from this
  // loop alone, including its own tree and timeline loading.
  h->missing().clear();
  for (const Played& p : played) {
    std::shared_ptr<stage::Node> tree = h->sceneFiles().createNode(p.file);
    std::shared_ptr<stage::Timeline> timeline = h->sceneFiles().createTimeline(p.file);
    ASSERT_TRUE(tree && timeline) << p.file;
    tree->runAction(timeline);
    // No frame is stepped between plays, so this tests that each name is found, not how the
    // animation looks. An unknown name shows up only in the stage's missing entries, read below.
    for (const std::string& a : p.animations) timeline->play(a, false);
  }
  for (const auto& [kind, name] : h->missing().entries()) ADD_FAILURE() << kind << " " << name;
}

}  // namespace
