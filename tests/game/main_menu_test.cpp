// The main menu on the real asset pack: the intro's timing, the title's re-arm, the privacy
// button that starts inert, the privacy and more-apps visits that block the screen, the
// rate-us dialog with its store link, play with its 1.5 s change, and the more-apps feed asked
// for once a launch.

#include "app/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "promotion/lorvik_policy.h"
#include "stage/draw_list.h"
#include "stage/web_view.h"
#include "support/shell_screen.h"

namespace {

using stablestyle::MainMenu;

class MainMenuScreen : public stagetest::ShellScreen {
 protected:
  void start() {
    startAt(&stablestyle::makeMainMenuScene);
    menu = dynamic_cast<MainMenu*>(node("MainMenu"));
    ASSERT_NE(menu, nullptr);
  }
  void waitUntil(double t) { h.stepSeconds(t - h->time()); }
  // Opens the more-apps screen and closes it with its cross at `closeAt`.
  void visitMoreApps(double closeAt) {
    tapNode("moreFun");
    ASSERT_NE(node("GamePlay"), nullptr);
    waitUntil(closeAt);
    tapNode("crossbtn");
  }
  std::size_t moreAppsRequests() const {
    return timesOf("http", {{"url", "http://127.0.0.1:9/mobileGameAd2.xml"}}).size();
  }

  MainMenu* menu = nullptr;
};

TEST_F(MainMenuScreen, TheIntroWelcomesAt0_5AndTheButtonsGoIdleAt2_9) {
  start();
  EXPECT_TRUE(h.trace.contains("music", {{"path", "bg.mp3"}, {"loop", true}}));
  EXPECT_TRUE(hostCalls().size() >= 1 && hostCalls().front() == "showAd(1)");
  h.stepSeconds(3.0);
  EXPECT_EQ(timesOf("effect", {{"path", "sounds/welcome.mp3"}}), std::vector<double>{0.5});
  EXPECT_TRUE(menu->isIntroDone());
  EXPECT_FALSE(menu->isBusy());
}

// Before 2.9 s the title does nothing; afterwards a tap replays the greeting, at most once in
// 2 s.
TEST_F(MainMenuScreen, TheTitleAnswersFromTheEndOfTheIntroAndAgainTwoSecondsAfterEachTap) {
  start();
  waitUntil(2.0);
  tapNode("title");
  EXPECT_EQ(effectCount("welcome.mp3"), 0u);
  waitUntil(3.0);
  tapNode("title");
  EXPECT_EQ(effectCount("welcome.mp3"), 1u);
  waitUntil(4.5);
  tapNode("title");
  EXPECT_EQ(effectCount("welcome.mp3"), 1u) << "re-armed only 2 s after the tap";
  waitUntil(5.1);
  tapNode("title");
  EXPECT_EQ(effectCount("welcome.mp3"), 2u);
}

// The privacy button is inert until a more-apps visit ended; then it opens the page, locks
// the screen and the touch lock, and the next look after the cross unlocks everything.
TEST_F(MainMenuScreen, PrivacyStartsInertAndOpensThePageOnlyAfterAMoreAppsVisit) {
  start();
  waitUntil(3.0);
  tapNode("privacybtn");
  EXPECT_EQ(node("lorvikPolicy"), nullptr);
  EXPECT_FALSE(menu->isPrivacyReady());

  visitMoreApps(4.0);
  waitUntil(4.9);  // the wait looks at 3.0, 5.0, 7.0 s ...
  EXPECT_TRUE(menu->isBusy());
  waitUntil(5.1);
  EXPECT_FALSE(menu->isBusy());
  EXPECT_TRUE(menu->isPrivacyReady());

  tapNode("privacybtn");
  auto* policy = dynamic_cast<stablestyle::lorvikPolicy*>(node("lorvikPolicy"));
  ASSERT_NE(policy, nullptr);
  ASSERT_NE(policy->page(), nullptr);
  EXPECT_EQ(policy->page()->url(), stablestyle::build::privacyUrl());
  EXPECT_TRUE(std::string(policy->page()->url()).ends_with("/privacy-mobile.html"));
  EXPECT_FALSE(settings().getBool("touchState", true));
  EXPECT_FALSE(settings().getBool("privacyload", true));
  EXPECT_TRUE(menu->isBusy());

  tap({480, 320});  // the page: nothing closes
  EXPECT_NE(node("policyPage"), nullptr);
  tapNode("policyCross");
  EXPECT_TRUE(settings().getBool("privacyload", false));
  EXPECT_EQ(node("policyPage"), nullptr);
  EXPECT_FALSE(node("policyCross")->isVisible());
  waitUntil(9.2);
  EXPECT_FALSE(menu->isBusy());
  EXPECT_TRUE(settings().getBool("touchState", false));
  tapNode("policyCross");  // where the cross was: nothing more
  EXPECT_EQ(storeTimes("privacyload", true).size(), 1u);

  tapNode("privacybtn");  // opened again: the page shows again
  EXPECT_NE(node("policyPage"), nullptr);
}

// The platform draws the privacy page over every picture of the game: while the exit panel
// shows, the page gives way, so the panel and its "yes" are above it and no tap reaches a
// "yes" that is not seen; the page comes back when the panel hides (by back or by "no").
TEST_F(MainMenuScreen, TheExitPanelShowsAboveThePrivacyPage) {
  start();
  waitUntil(3.0);
  visitMoreApps(4.0);
  waitUntil(5.1);
  tapNode("privacybtn");
  ASSERT_NE(node("policyPage"), nullptr);
  auto pages = [this] {
    stage::DrawList list;
    h->collectDrawList(list);
    return list.webViews();
  };
  ASSERT_EQ(pages().size(), 1u);
  const stage::Rect page = pages()[0].frame;
  // The exit panel's buttons (the rate-us dialog has a "yes" and a "no" of its own).
  auto exitButton = [this](const char* name) {
    stage::Node* button = node("exitMenu")->findShallowest(name);
    return button->parent()->convertToWorldSpace(button->boundingBox().center());
  };

  for (const char* hideBy : {"back", "no"}) {
    SCOPED_TRACE(hideBy);
    pressBack();
    h.stepSeconds(1.0);  // "exitIn" has brought the panel in
    const stage::Vec2 yes = exitButton("yes");
    EXPECT_TRUE(page.contains(yes)) << "the page lies where the panel's yes is";
    EXPECT_TRUE(pages().empty()) << "the page is not drawn over the panel";
    tap({480, 600});  // beside the panel: nothing
    EXPECT_TRUE(h.rec.terminator->statuses.empty());
    if (std::string(hideBy) == "back") {
      pressBack();
    } else {
      tap(exitButton("no"));
    }
    h.stepSeconds(1.0);
    ASSERT_EQ(pages().size(), 1u) << "the page is back";
    EXPECT_EQ(pages()[0].frame, page);
    h.stepSeconds(1.0);
  }
  tapNode("policyCross");
  EXPECT_TRUE(settings().getBool("privacyload", false));
  EXPECT_TRUE(pages().empty());
  EXPECT_TRUE(h.rec.terminator->statuses.empty());
}

// yes opens the store page; both answers close the dialog; taps during its 0.5 s animations
// are ignored and draw no sparkle.
TEST_F(MainMenuScreen, RateUsAsksAndYesOpensTheStorePage) {
  start();
  waitUntil(3.0);
  tapNode("rateusbtn");
  EXPECT_TRUE(menu->isBusy());
  press(centreOf("yes"));
  EXPECT_NE(node("touchSparkle")->position(), centreOf("yes")) << "no sparkle while busy";
  lift(centreOf("yes"));
  EXPECT_TRUE(openedUrls().empty());
  waitUntil(3.6);
  tapNode("no");
  EXPECT_TRUE(openedUrls().empty());
  waitUntil(4.2);
  tapNode("rateusbtn");
  waitUntil(4.8);
  tapNode("yes");
  EXPECT_EQ(openedUrls(), std::vector<std::string>{"market://details?id=com.lumbrook.stablestyle"});
  waitUntil(5.4);
  tapNode("yes");  // the dialog is gone and yes is disarmed
  EXPECT_EQ(openedUrls().size(), 1u);
}

// While the rate-us dialog is up it takes every touch: the buttons under it (play under its
// stars) do nothing, only its own yes and no answer; once it has gone they answer again.
TEST_F(MainMenuScreen, TheRateUsDialogTakesEveryTouchWhileItIsUp) {
  start();
  waitUntil(3.0);
  tapNode("rateusbtn");
  waitUntil(3.6);
  const std::size_t sounds = effectCount("sounds/selection.mp3");
  for (const char* under : {"playBtn", "moreFun", "title", "rateusbtn", "soundButton",
                            "albumButton", "settingsButton"}) {
    tapNode(under);
  }
  h.stepSeconds(2.0);
  EXPECT_EQ(sceneNames(), std::vector<std::string>{"MainMenu"}) << "play was not reached";
  EXPECT_EQ(node("GamePlay"), nullptr);
  EXPECT_EQ(effectCount("sounds/selection.mp3"), sounds);
  EXPECT_EQ(effectCount("welcome.mp3"), 0u) << "the title was not reached";
  EXPECT_TRUE(storeTimes("soundState", false).empty());
  EXPECT_EQ(menu->snapshotAlbum(), nullptr);
  EXPECT_EQ(menu->soundSettings(), nullptr);

  // "no" answers; the dialog takes touches to the end of its way out, 0.5 s later.
  const double closed = h->time();
  tapNode("no");
  EXPECT_TRUE(openedUrls().empty());
  waitUntil(closed + 0.5 - 1.0 / 30);
  tapNode("soundButton");
  EXPECT_TRUE(storeTimes("soundState", false).empty()) << "still the dialog's";
  tapNode("soundButton");
  EXPECT_EQ(storeTimes("soundState", false).size(), 1u) << "the dialog has gone";
  tapNode("playBtn");
  h.stepSeconds(2.0);
  EXPECT_EQ(sceneNames(), (std::vector<std::string>{"MainMenu", "GamePlaySceneSelection"}));
}

// Play cuts every effect at once; the selection sound and the change come 1.5 s later, and the
// screen takes no touch meanwhile.
TEST_F(MainMenuScreen, PlayChangesToTheSelectionOneAndAHalfSecondsAfterTheTap) {
  start();
  waitUntil(3.0);
  const double tapped = h->time();
  tapNode("playBtn");
  EXPECT_EQ(h->dispatcher().listenerCount(), 0u);
  waitUntil(tapped + 1.4);
  EXPECT_EQ(sceneNames(), std::vector<std::string>{"MainMenu"});
  waitUntil(tapped + 1.6);
  EXPECT_EQ(sceneNames(), (std::vector<std::string>{"MainMenu", "GamePlaySceneSelection"}));
  const double changed = sceneTimes("GamePlaySceneSelection").front();
  EXPECT_NEAR(changed - tapped, 1.5, 1.0 / 30 + 1e-6);
  EXPECT_EQ(timesOf("effect", {{"path", "sounds/selection.mp3"}}).back(), changed);
}

// "dDone" is cleared at launch: the first main menu asks for the more-apps feed, a later one
// of the same launch does not, the first one of the next launch does again.
TEST_F(MainMenuScreen, AsksForTheMoreAppsFeedOnlyOnTheFirstMenuAfterALaunch) {
  launchToMainMenu();
  ASSERT_NE(node("MainMenu"), nullptr);
  EXPECT_EQ(moreAppsRequests(), 2u) << "the launch's and the first menu's";
  EXPECT_TRUE(settings().getBool("dDone", false));
  h->replaceScene(MainMenu::scene(h.stage()), 0.5);
  h.stepSeconds(1.0);
  EXPECT_EQ(sceneNames().back(), "MainMenu");
  EXPECT_EQ(moreAppsRequests(), 2u);
  launchToMainMenu();
  EXPECT_EQ(moreAppsRequests(), 4u);
}

}  // namespace
