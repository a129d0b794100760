// The activity selection on the real asset pack: blocked until the banner is closed (and
// while the more-apps screen is open), boards inert for 0.5 s after the entry transition, the
// boards in order to their activities, home to the main menu, and the claimed empty tap.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_play_scene_selection.h"
#include "support/shell_screen.h"

namespace {

using stablestyle::GamePlaySceneSelection;

class SelectionScreen : public stagetest::ShellScreen {
 protected:
  // The selection after a fade from a plain screen, as the main menu's play leaves it: entered
  // at 0, its entry transition over at 0.5 s.
  void enter(double fadeSeconds = 0.5) {
    h->runWithScene(stage::Scene::create());
    h->replaceScene(stablestyle::makeSelectionScene(h.stage()), fadeSeconds);
    h.stepFrames(1);
    selection = dynamic_cast<GamePlaySceneSelection*>(node("GamePlaySceneSelection"));
    ASSERT_NE(selection, nullptr);
    entered = h->time();
  }
  void waitUntil(double t) { h.stepSeconds(t - h->time()); }
  // Closes the banner with its cross just before the poll at `poll` seconds after entry.
  void closeBannerBefore(double poll) {
    waitUntil(entered + poll - 0.2);
    tapNode("cross");
    waitUntil(entered + poll + 0.05);
  }

  GamePlaySceneSelection* selection = nullptr;
  double entered = 0;
};

// Every touch is ignored while "BigBannerCross" is false, home included; the screen reacts
// from the first look after the cross.
TEST_F(SelectionScreen, IgnoresEveryTouchUntilTheLookAfterTheBannerClosed) {
  enter();
  waitUntil(entered + 2.5);
  EXPECT_TRUE(selection->isBusy());
  EXPECT_TRUE(selection->isBoardReady(0)) << "armed at 1.0 s, yet blocked";
  tapNode("homeButton");
  tapNode("boards1");
  EXPECT_EQ(sceneNames().back(), "GamePlaySceneSelection");
  tapNode("cross");
  waitUntil(entered + 3.9);
  EXPECT_TRUE(selection->isBusy());
  waitUntil(entered + 4.05);
  EXPECT_FALSE(selection->isBusy());
  tapNode("homeButton");
  h.stepFrames(1);
  EXPECT_EQ(sceneNames().back(), "MainMenu");
}

// The boards are armed 0.5 s after the entry transition, with the pony's animation, the
// choosing sound and the boards' own animation; a tap before that only draws the sparkle. (A
// long fade lets the banner be closed before the entry transition ends.)
TEST_F(SelectionScreen, BoardsAreInertForHalfASecondAfterTheEntryTransition) {
  enter(6.0);
  waitUntil(entered + 1.0);
  settings().setBool("BigBannerCross", true);
  waitUntil(entered + 2.1);
  EXPECT_FALSE(selection->isBusy());
  waitUntil(entered + 6.1);  // the transition ended at 6.0 s
  EXPECT_FALSE(h->isInTransition());
  press(centreOf("boards0"));
  EXPECT_EQ(node("touchSparkle")->position(), centreOf("boards0")) << "the sparkle shows";
  lift(centreOf("boards0"));
  EXPECT_FALSE(selection->isBoardReady(0));
  EXPECT_EQ(sceneNames().back(), "GamePlaySceneSelection");
  EXPECT_EQ(effectCount("sounds/game-mode-choose.mp3"), 0u);
  waitUntil(entered + 6.55);
  EXPECT_TRUE(selection->isBoardReady(3));
  EXPECT_EQ(timesOf("effect", {{"path", "sounds/game-mode-choose.mp3"}}),
            std::vector<double>{std::round((entered + 6.5) * 100) / 100});
  tapNode("boards0");
  h.stepFrames(1);
  EXPECT_EQ(sceneNames().back(), "GamePlaySceneCleaning");
}

// Each board leads to its activity, through the fade, with the selection sound.
TEST_F(SelectionScreen, EachBoardLeadsToItsActivity) {
  const std::vector<std::string> activities = {"GamePlaySceneCleaning", "GamePlaySceneSpa",
                                               "GamePlaySceneMakeUp", "GamePlayScenceDressUp"};
  for (int board = 0; board < 4; ++board) {
    SCOPED_TRACE(board);
    enter();
    closeBannerBefore(4.0);
    tapNode("boards" + std::to_string(board));
    h.stepFrames(1);
    EXPECT_EQ(sceneNames().back(), activities[board]);
    EXPECT_TRUE(h->isInTransition());
    h.stepSeconds(0.6);
  }
}

// The more-apps button blocks the screen until "MoreAppClick" reads true again; a tap on
// nothing is claimed and the sparkle follows the finger until it lifts.
TEST_F(SelectionScreen, MoreAppsBlocksUntilClosedAndAnEmptyTapDrawsTheTrail) {
  enter();
  closeBannerBefore(4.0);
  tapNode("apppromotionbtn");
  EXPECT_FALSE(settings().getBool("MoreAppClick", true));
  ASSERT_NE(node("GamePlay"), nullptr);
  EXPECT_TRUE(selection->isBusy());
  tapNode("crossbtn");
  waitUntil(entered + 6.1);
  EXPECT_FALSE(selection->isBusy());

  const stage::Vec2 empty{300, 120};
  press(empty);
  h->touch(stage::TouchPhase::moved, 1, {320, 140});
  h.stepFrames(1);
  EXPECT_EQ(node("touchSparkle")->position(), (stage::Vec2{320, 140}));
  lift({320, 140});
  EXPECT_EQ(sceneNames().back(), "GamePlaySceneSelection");
}

// With the touch lock on, nothing reacts and no sparkle shows.
TEST_F(SelectionScreen, NothingReactsWhileTheTouchLockIsOn) {
  enter();
  closeBannerBefore(4.0);
  settings().setBool("touchState", false);
  press(centreOf("boards2"));
  EXPECT_NE(node("touchSparkle")->position(), centreOf("boards2"));
  lift(centreOf("boards2"));
  EXPECT_EQ(sceneNames().back(), "GamePlaySceneSelection");
}

}  // namespace
