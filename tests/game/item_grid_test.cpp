// The item grid and the snapshot, on the dress-up scene: opening on a category, paging with
// wrap-around, the page kept across categories, picks of shown thumbnails only, closing after
// a pick; the camera's lock, the capture's callback on success and failure, two captures in a
// row, and the save and close buttons.

#include <gtest/gtest.h>

#include "stage/node.h"
#include "stage/sprite.h"
#include "stage/timeline.h"
#include "support/dress_up_play.h"

namespace {

using stagetest::DressUpPlay;

const std::string kPicture37x23 = std::string(STAGE_FIXTURES_DIR) + "/pictures/size-37x23.png";
const std::string kPicture640x2 = std::string(STAGE_FIXTURES_DIR) + "/pictures/size-640x2.png";

class ItemGrid : public DressUpPlay {};

TEST_F(ItemGrid, BuildsFortyEightThumbnailsAtTheSlotsAndOpensOnACategory) {
  startPlaying();
  EXPECT_FALSE(isShown("grid"));
  EXPECT_EQ(nodeAt("grid/thumb3-3-2")->position(), (stage::Vec2{55.96f, 120.77f}));
  EXPECT_EQ(pictureOf("grid/thumb2-1-0"), "DressUp/Applieditem3/Small/4.png");
  EXPECT_EQ(pictureOf("grid/thumb0-3-2"), "DressUp/Applieditem1/Small/12.png");

  tapNode("btn1");
  EXPECT_TRUE(isShown("grid"));
  EXPECT_EQ(shownThumbnails(1), (std::vector<std::string>{"0-0", "0-1", "0-2"}));
  for (int c : {0, 2, 3}) EXPECT_TRUE(shownThumbnails(c).empty()) << c;
  EXPECT_TRUE(layer->isItemPickArmed());
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 2u) << "the scene's and the banner's below";
}

TEST_F(ItemGrid, CategoriesAnswerOnlyOnceThePlayHasStarted) {
  start<stablestyle::GamePlayScenceDressUp>(kLayerName);
  layer = dynamic_cast<stablestyle::GamePlayScenceDressUp*>(node(kLayerName));
  h.stepFrames(1);
  h->settings().setBool("BigBannerCross", true);
  waitUntil(2.0 + kStartDelay - kFrame);
  tapNode("btn0");
  EXPECT_FALSE(isShown("grid"));
  waitUntil(2.0 + kStartDelay);
  tapNode("btn0");
  EXPECT_TRUE(isShown("grid"));
}

// Pages 0 .. 3 one value for all categories; each arrow steps once, wrapping at both ends, and
// plays no sound.
TEST_F(ItemGrid, ArrowsPageAndWrapAroundBothWays) {
  startPlaying();
  tapNode("btn0");
  h.trace.clear();
  struct Step {
    const char* arrow;
    int page;
  };
  const Step steps[] = {{"gridbtn2", 3}, {"gridbtn1", 0}, {"gridbtn1", 1}, {"gridbtn1", 2},
                        {"gridbtn1", 3}, {"gridbtn1", 0}, {"gridbtn2", 3}, {"gridbtn2", 2}};
  for (const Step& s : steps) {
    tapNode(s.arrow);
    EXPECT_EQ(layer->currentPageShown(), s.page) << s.arrow;
    const std::string p = std::to_string(s.page);
    EXPECT_EQ(shownThumbnails(0), (std::vector<std::string>{p + "-0", p + "-1", p + "-2"}));
  }
  // One a tap, the banner's below the unclaimed touch (a category tap gives two).
  EXPECT_EQ(effectCount("sounds/selection.mp3"), std::size(steps));
}

TEST_F(ItemGrid, ThePageStaysWhenTheCategoryChanges) {
  startPlaying();
  tapNode("btn0");
  tapNode("gridbtn1");
  tapNode("gridbtn1");
  tapNode("btn2");
  EXPECT_EQ(layer->selectedCategoryShown(), 2);
  EXPECT_EQ(shownThumbnails(2), (std::vector<std::string>{"2-0", "2-1", "2-2"}));
  EXPECT_TRUE(shownThumbnails(0).empty());
}

// Every page has its thumbnails at the same three places: a tap there picks the shown page's
// item, never the hidden one of an earlier page.
TEST_F(ItemGrid, OnlyTheShownPageCanBePicked) {
  startPlaying();
  tapNode("btn0");
  tapNode("gridbtn1");
  tapNode("gridbtn1");
  down(centreOf("thumb0-0-1"));  // the place of slot 1: page 0's sprite is hidden
  EXPECT_EQ(pictureOf("itemMove"), "DressUp/Applieditem1/Small/8.png");
  EXPECT_TRUE(isShown("itemMove"));
  EXPECT_TRUE(layer->isCarrying());
}

TEST_F(ItemGrid, AnEmptyPartOfTheOpenGridKeepsItOpenAndArmed) {
  startPlaying();
  tapNode("btn3");
  const stage::Vec2 slot0 = centreOf("thumb3-0-0");
  const stage::Vec2 slot1 = centreOf("thumb3-0-1");
  tap((slot0 + slot1) * 0.5f);  // between two thumbnails, on the panel
  EXPECT_TRUE(isShown("grid"));
  EXPECT_TRUE(layer->isItemPickArmed());
  EXPECT_FALSE(layer->isCarrying());
}

TEST_F(ItemGrid, APickClosesAndDisarmsTheGridUntilTheNextCategoryTap) {
  startPlaying();
  pick(1, 2);
  up();
  h.stepFrames(1);
  EXPECT_FALSE(isShown("grid"));
  EXPECT_TRUE(shownThumbnails(1).empty());
  EXPECT_FALSE(layer->isItemPickArmed());

  nodeAt("grid")->setVisible(true);  // even shown again, the grid takes no pick
  layer->gridFun();
  down(centreOf("thumb1-0-2"));
  EXPECT_FALSE(layer->isCarrying());
  up();
  h.stepFrames(1);

  pick(1, 0);
  EXPECT_TRUE(layer->isCarrying());
  EXPECT_EQ(pictureOf("itemMove"), "DressUp/Applieditem2/Small/1.png");
}

// --- the snapshot ------------------------------------------------------------------------------

class Snapshot : public DressUpPlay {
 protected:
  bool touchLocked() { return !h->settings().getBool("touchState", true); }
  std::string capturedPicture() { return pictureOf("snapShot/frame/pic"); }
  stage::Size picSize() { return nodeAt("snapShot/frame/pic")->contentSize(); }
  // The sound toggle is hidden with the menu that holds it.
  bool soundButtonShown() { return nodeAt("soundButton")->parent()->isVisible(); }
};

TEST_F(Snapshot, TheCameraLocksTouchHidesTheButtonsAndEmptiesTheTextureCache) {
  startPlaying();
  tapNode("btn0");  // the grid is open
  ASSERT_GT(h->textures().size(), 0u);
  down(centreOf("cameraButton"));
  EXPECT_TRUE(touchLocked());
  EXPECT_EQ(h->textures().size(), 0u);
  for (const char* name : {"homeButton", "cameraButton", "grid"}) {
    EXPECT_FALSE(isShown(name)) << name;
  }
  EXPECT_FALSE(soundButtonShown());
  EXPECT_TRUE(isShown("nextButton")) << "the dress-up's next button stays as it is, at scale 0";
  const std::vector<std::string> sounds = effects();
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(sounds.end() - 2, sounds.end()),
            (std::vector<std::string>{"sounds/camera.mp3", "sounds/completion.mp3"}));
  up();
}

// With a renderer that has no pixels the capture fails: nothing is shown, the buttons stay
// hidden, and touch comes back 0.2 s after the capture.
TEST_F(Snapshot, AFailedCaptureGivesTouchBackAfterAFifthOfASecond) {
  startPlaying();
  tapNode("cameraButton");
  ASSERT_TRUE(h.trace.contains("capture", {{"path", "GalleryImageName.png"}, {"ok", false}}));
  const double captured = h.trace.named("capture").back().t;
  waitUntil(captured + 0.2 - kFrame);
  EXPECT_TRUE(touchLocked());
  waitUntil(captured + 0.2);
  EXPECT_FALSE(touchLocked());
  EXPECT_EQ(capturedPicture(), "");
  EXPECT_NE(nodeAt("snapShot/frame")->position().y, 325.0f) << "the frame did not come";
  for (const char* name : {"homeButton", "cameraButton"}) EXPECT_FALSE(isShown(name)) << name;
  EXPECT_FALSE(soundButtonShown());
  tapNode("btn2");  // the grid takes taps again
  EXPECT_TRUE(isShown("grid"));
}

TEST_F(Snapshot, ASuccessfulCaptureShowsThePictureAndLocksTouchForThreeAndAHalfSeconds) {
  useCamera({kPicture37x23});
  startPlaying();
  tapNode("cameraButton");
  ASSERT_TRUE(h.trace.contains("capture", {{"path", "GalleryImageName.png"}, {"ok", true}}));
  const double captured = h.trace.named("capture").back().t;
  EXPECT_EQ(capturedPicture(), h->assets().writablePath() + "GalleryImageName.png");
  EXPECT_EQ(picSize(), (stage::Size{37, 23}));
  wait(1.0);
  EXPECT_EQ(nodeAt("snapShot/frame")->position(), (stage::Vec2{480, 325})) << "\"snap\" played";

  tapNode("save");  // locked: even the frame's buttons are not handled
  EXPECT_FALSE(isShown("homeButton"));
  waitUntil(captured + 3.5 - kFrame);
  EXPECT_TRUE(touchLocked());
  waitUntil(captured + 3.5);
  EXPECT_FALSE(touchLocked());
}

// The second capture overwrites the file; the frame shows the new picture, not the cached one.
TEST_F(Snapshot, TwoCapturesInARowShowTheSecondPicture) {
  useCamera({kPicture37x23, kPicture640x2});
  startPlaying();
  tapNode("cameraButton");
  wait(3.6);
  tapNode("save");
  wait(1.0);
  tapNode("cameraButton");
  wait(0.1);
  EXPECT_EQ(h.trace.count("capture"), 2u);
  EXPECT_EQ(picSize(), (stage::Size{640, 2}));
}

TEST_F(Snapshot, SaveAndCloseBringTheButtonsBackAndEndTheTouch) {
  useCamera({kPicture37x23, kPicture37x23});
  startPlaying();
  struct Case {
    const char* button;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {{"save", {"sounds/save.mp3", "sounds/selection.mp3"}},
                        {"cross", {"sounds/selection.mp3"}}};
  for (const Case& c : cases) {
    tapNode("cameraButton");
    wait(3.6);
    h.trace.clear();
    down(centreOf(std::string("snapShot/frame/") + c.button));
    EXPECT_EQ(effects(), c.sounds) << c.button << ": the banner below takes the unclaimed touch";
    move(centreOf("applyitem0"));
    up();
    h.stepFrames(1);
    for (const char* name : {"homeButton", "cameraButton"}) {
      EXPECT_TRUE(isShown(name)) << c.button << " " << name;
    }
    EXPECT_TRUE(soundButtonShown()) << c.button;
    EXPECT_FALSE(isShown("grid")) << "the grid stays closed";
    wait(1.0);
    EXPECT_EQ(nodeAt("snapShot/frame")->position(), (stage::Vec2{480, 1000})) << "\"snapOut\"";
  }
  stage::Node* cross = nodeAt("snapShot/frame/cross");
  EXPECT_FLOAT_EQ(cross->scale(), 1.2f);
  EXPECT_EQ(cross->color(), (stage::Color3{255, 255, 255}));
}

TEST_F(Snapshot, TheCloseButtonPressesAndTintsWhileItIsTapped) {
  useCamera({kPicture37x23});
  startPlaying();
  tapNode("cameraButton");
  wait(3.6);
  stage::Node* cross = nodeAt("snapShot/frame/cross");
  tapNode("snapShot/frame/cross");
  wait(0.2 - kFrame);
  EXPECT_FLOAT_EQ(cross->scale(), 1.0f);
  EXPECT_EQ(cross->color(), (stage::Color3{190, 190, 190}));
  wait(0.2);
  EXPECT_FLOAT_EQ(cross->scale(), 1.2f);
  EXPECT_EQ(cross->color(), (stage::Color3{255, 255, 255}));
}

// The frame's buttons are hit where they are, shown or not: once the lock is released after a
// capture, home still leads to the main menu while it is hidden.
TEST_F(Snapshot, HiddenButtonsAnswerOnceTheLockIsReleased) {
  useCamera({kPicture37x23});
  startPlaying();
  tapNode("cameraButton");
  wait(3.6);
  ASSERT_FALSE(isShown("homeButton"));
  tapNode("homeButton");
  wait(1.0);
  EXPECT_EQ(sceneNames(), (std::vector<std::string>{kLayerName, "MainMenu"}));
}

}  // namespace
