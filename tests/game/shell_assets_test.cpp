// The asset pack has every scene file, node, animation, picture and sound that the splash, the
// main menu, the rate-us dialog, the activity selection and the privacy pop-up load by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_names.h"
#include "app/shell_names.h"
#include "promotion/promotion_names.h"
#include "stage/node.h"
#include "stage/scene_files.h"
#include "stage/timeline.h"
#include "support/promotion_screen.h"

namespace {

using namespace stablestyle::shell_names;

// Keeps a table of scene files with the node paths and animation names expected in each, and loads
// every entry through the stage's own loaders, so a renamed or missing asset shows up here.
// Pictures and sounds have no inner names to check, so a second test only asks whether they exist.
struct SceneFileNames {
  const char* file;
  std::vector<std::string> nodes;       // paths below the file's root
  std::vector<std::string> animations;  // of the file's timeline
};

// An empty node list means that just the file itself and its animations are checked. A path with
// slashes descends through children: "playBtn/play/playexp" ends three levels below the root.
const std::vector<SceneFileNames> kSceneFiles = {
    {kLoadingFile, {}, {kLoadingAnimation, kLoadingEndAnimation}},
    {kMainMenuFile,
     {"playBtn", "playBtn/play/playexp", "moreFun", "title", "privacybtn", "rateusbtn",
      "Butterfly0", "Butterfly1", "Girl", "Pony"},
     {"BirdAni"}},
    {kPlayButtonFile, {}, {kIncomingAnimation, kIdleAnimation, kOutgoingAnimation}},
    {kMoreFunFile, {}, {kIncomingAnimation, kIdleAnimation}},
    {kTitleFile, {}, {kIncomingAnimation, kIdleAnimation, kTitleTouchAnimation}},
    {kGirlFile, {}, {"Breathing", kCharacterAnimation}},
    {kPonyFile, {}, {"Breathing", kCharacterAnimation}},
    {kRateDialogFile, {kRateYesNode, kRateNoNode}, {kRateShowAnimation, kRateOutAnimation}},
    {kSelectionFile,
     {"apppromotionbtn", "Butterfly0", "Butterfly1", "Pony", "boards0", "boards1", "boards2",
      "boards3"},
     {kButtonAnimation, "BirdAni"}},
};

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class ShellAssets : public stagetest::PromotionScreen {};

TEST_F(ShellAssets, EverySceneFileHasItsNodesAndAnimations) {
  for (const SceneFileNames& names : kSceneFiles) {
    // Names the scene file in each failure, as the checks below print only a path or an animation.
    SCOPED_TRACE(names.file);
    std::shared_ptr<stage::Node> root = stage::loadSceneNode(h.stage(), names.file);
    // Ends the whole test, later files included, because the root is dereferenced next; a missing
    // node or animation is reported and the loop goes on.
    ASSERT_NE(root, nullptr);
    for (const std::string& path : names.nodes) {
      EXPECT_NE(root->findByPath(path), nullptr) << path;
    }
    std::shared_ptr<stage::Timeline> timeline = stage::loadTimeline(h.stage(), names.file);
    for (const std::string& animation : names.animations) {
      EXPECT_TRUE(timeline->hasAnimation(animation)) << animation;
    }
  }
}

TEST_F(ShellAssets, EveryPictureAndSoundIsThere) {
  using namespace stablestyle::promotion_names;
  for (const char* name :
       {kWelcomeSound, kTitleWelcomeSound, kModeChooseSound, "sounds/selection.mp3", "bg.mp3",
        kTouchSparkleFile, "black.png", "home.png", kPolicyPanelPicture, kPolicyBackdropPicture,
        kPolicyCrossPicture}) {
    // Tests presence only: the file is not decoded or played.
    EXPECT_TRUE(h->assets().exists(name)) << name;
  }
}

}  // namespace
