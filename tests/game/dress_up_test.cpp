// The dress-up activity: carrying a picked item, the drop zone of its own category only, the
// glide, the placement with its sounds and pony animation, the four legs of category 3, the
// settle step, items put away, the start delay, no next button, home to the main menu.

#include <gtest/gtest.h>

#include <cmath>

#include "stage/node.h"
#include "stage/particle_system.h"
#include "stage/sprite.h"
#include "support/dress_up_play.h"

namespace {

using stagetest::DressUpPlay;

class DressUp : public DressUpPlay {
 protected:
  static constexpr const char* kTargets[] = {
      "Pony/MainBone/BodyBone/KaatiBone/seat", "Pony/MainBone/BodyBone/NeckBone/faceBone/rope2",
      "Pony/MainBone/BodyBone/NeckBone/neckle",
      "Pony/MainBone/BodyBone/leftfrontlegBone1/leftfrontlegBone2/leftlegfront3"};
  static constexpr const char* kExtraLegs[] = {
      "Pony/MainBone/BodyBone/leftBacklegBone1/leftBacklegBone2/leftlegBack3",
      "Pony/MainBone/RightfrontlegBone1/RightfrontlegBone2/Rightlegfront3",
      "Pony/MainBone/RightBacklegBone1/RightBacklegBone2/RightlegBack3"};
  static bool isPlacementSound(const std::string& path) {
    return path.rfind("sounds/DressUpitemApply/", 0) == 0;
  }
  static bool isPraise(const std::string& path) { return path.rfind("sounds/Exp/", 0) == 0; }
  std::size_t countOf(bool (*kind)(const std::string&)) const {
    std::size_t n = 0;
    for (const std::string& e : effects()) n += kind(e) ? 1 : 0;
    return n;
  }
};

TEST_F(DressUp, TheSceneShowsNoNextButtonAndWaitsForTheBanner) {
  start<stablestyle::GamePlayScenceDressUp>(kLayerName);
  EXPECT_EQ(nodeAt("nextButton")->scale(), 0.0f);
  EXPECT_EQ(nodeAt("homeButton")->position(), (stage::Vec2{620, 40}));
  EXPECT_EQ(nodeAt("cameraButton")->position(), (stage::Vec2{780, 40}));
  waitUntil(30);
  EXPECT_EQ(effectCount("sounds/DressUpstart.mp3"), 0u);
  EXPECT_EQ(nodeAt("nextButton")->scale(), 0.0f);
}

// Contact with the zone: the carrier glides there in 0.5 s; then the pony wears the item, a
// placement sound and the pony's animation; 1.0 s later a praise sound and the scene is free.
TEST_F(DressUp, AnItemOnItsZoneGlidesThereAndIsPutOnThePony) {
  startPlaying();
  pick(0, 1);  // the second saddle
  const stage::Vec2 zone = nodeAt("applyitem0")->position();
  const stage::Vec2 from = finger;
  for (int i = 1; i <= 20 && layer->isCarrying(); ++i) {
    move(from + (centreOf("applyitem0") - from) * (static_cast<float>(i) / 20));
  }
  ASSERT_FALSE(layer->isCarrying()) << "the zone was reached";
  const double contact = h->time();
  EXPECT_TRUE(layer->isBusy());
  const stage::Vec2 reached = nodeAt("itemMove")->position();
  move(reached + stage::Vec2{60, 60});  // no longer carried: the finger moves on alone
  up();
  waitUntil(contact + 0.5 - kFrame);
  EXPECT_TRUE(isShown("itemMove"));
  EXPECT_NE(nodeAt("itemMove")->position(), reached);
  EXPECT_FALSE(isShown(kTargets[0]));
  EXPECT_EQ(countOf(isPlacementSound), 0u);

  waitUntil(contact + 0.5);
  EXPECT_FALSE(isShown("itemMove"));
  EXPECT_EQ(nodeAt("itemMove")->position(), zone);
  EXPECT_TRUE(isShown(kTargets[0]));
  EXPECT_EQ(pictureOf(kTargets[0]), "DressUp/Applieditem1/2.png");
  EXPECT_EQ(nodeAt("shinestar")->position(), zone);
  EXPECT_EQ(countOf(isPlacementSound), 1u);
  EXPECT_TRUE(layer->isBusy());

  waitUntil(contact + 1.5 - kFrame);
  EXPECT_EQ(countOf(isPraise), 0u);
  EXPECT_TRUE(layer->isBusy());
  waitUntil(contact + 1.5);
  EXPECT_EQ(countOf(isPraise), 1u);
  EXPECT_FALSE(layer->isBusy());
}

TEST_F(DressUp, OnlyTheZoneOfTheItemsOwnCategoryTakesIt) {
  startPlaying();
  for (int zone : {1, 2, 3}) {
    carry(0, 0, zone);
    EXPECT_FALSE(isShown("itemMove")) << zone << ": released, put away";
    EXPECT_FALSE(layer->isBusy()) << zone;
  }
  wait(2.0);
  EXPECT_EQ(countOf(isPlacementSound), 0u);
  for (const char* target : kTargets) EXPECT_FALSE(isShown(target)) << target;
  carry(0, 0, 0);
  wait(1.6);
  EXPECT_TRUE(isShown(kTargets[0]));
  for (int c = 1; c < 4; ++c) EXPECT_FALSE(isShown(kTargets[c])) << c;
}

// Boots go on all four legs; only the front-left one is shown by the code, the others keep the
// visibility of the scene file.
TEST_F(DressUp, CategoryThreeDressesAllFourLegs) {
  startPlaying();
  std::vector<bool> visibleBefore;
  for (const char* leg : kExtraLegs) visibleBefore.push_back(isShown(leg));
  tapNode("btn3");
  tapNode("gridbtn1");
  carry(3, 2, 3);  // page 1, slot 2: item 6
  wait(1.6);
  EXPECT_EQ(pictureOf(kTargets[3]), "DressUp/Applieditem4/6.png");
  EXPECT_TRUE(isShown(kTargets[3]));
  for (std::size_t i = 0; i < std::size(kExtraLegs); ++i) {
    EXPECT_EQ(pictureOf(kExtraLegs[i]), "DressUp/Applieditem4/6.png") << kExtraLegs[i];
    EXPECT_EQ(isShown(kExtraLegs[i]), visibleBefore[i]) << kExtraLegs[i];
  }
}

// A new placement in a category replaces its picture; the other categories keep theirs.
TEST_F(DressUp, EachCategoryKeepsItsOwnItem) {
  startPlaying();
  carry(1, 0, 1);
  wait(1.6);
  carry(2, 1, 2);
  wait(1.6);
  carry(1, 2, 1);
  wait(1.6);
  EXPECT_EQ(pictureOf(kTargets[1]), "DressUp/Applieditem2/3.png");
  EXPECT_EQ(pictureOf(kTargets[2]), "DressUp/Applieditem3/2.png");
  EXPECT_EQ(countOf(isPlacementSound), 3u);
  EXPECT_EQ(countOf(isPraise), 3u);
}

TEST_F(DressUp, AnItemReleasedOrCarriedIntoTheTopBandIsPutAway) {
  startPlaying();
  pick(2, 0);
  move({380, 220});  // away from every zone
  EXPECT_TRUE(isShown("itemMove"));
  up();
  h.stepFrames(1);
  EXPECT_FALSE(isShown("itemMove"));
  EXPECT_FALSE(layer->isCarrying());

  pick(2, 0);
  move({300, 560});  // the carrier follows up into the band ...
  EXPECT_TRUE(layer->isCarrying());
  move({310, 560});  // ... and the next move puts it away
  EXPECT_FALSE(layer->isCarrying());
  EXPECT_FALSE(isShown("itemMove"));
  move(centreOf("applyitem2"));
  up();
  wait(2.0);
  EXPECT_FALSE(isShown(kTargets[2]));
  EXPECT_EQ(countOf(isPlacementSound), 0u);
}

TEST_F(DressUp, NoTouchIsHandledWhilePlacing) {
  startPlaying();
  carry(0, 0, 0);
  wait(1.0);
  tapNode("btn1");
  EXPECT_FALSE(isShown("grid"));
  wait(0.6);
  tapNode("btn1");
  EXPECT_TRUE(isShown("grid"));
}

// Unlike the make-up, the sparkle starts before the grid's taps, so it flashes on them too; the
// touch still ends there unclaimed and the finger's moves reach nothing.
TEST_F(DressUp, TheSparkleFlashesOnTheGridsTaps) {
  startPlaying();
  auto* sparkle = dynamic_cast<stage::ParticleSystem*>(node("touchSparkle"));
  ASSERT_NE(sparkle, nullptr);
  for (const char* button : {"btn2", "gridbtn1", "gridbtn2"}) {
    const stage::Vec2 at = centreOf(button);
    down(at);
    move({380, 220});
    EXPECT_TRUE(sparkle->isEmitting()) << button;
    EXPECT_EQ(sparkle->position(), at) << button << ": the move was not delivered";
    up();
    h.stepFrames(1);
  }
}

TEST_F(DressUp, HomeLeadsToTheMainMenu) {
  startPlaying();
  down(centreOf("homeButton"));
  up();
  // The lock is set before the change; the main menu's exit menu releases it once built.
  EXPECT_FALSE(h->settings().getBool("touchState", true));
  wait(1.0);
  EXPECT_EQ(sceneNames(), (std::vector<std::string>{kLayerName, "MainMenu"}));
}

}  // namespace
