// The exit menu over the promotion test screen: the back key shows and hides it, "no" hides
// it, "yes" ends the program; and its key listener goes with it.

#include "promotion/exit_menu.h"
#include "stage/layer.h"
#include "stage/menu.h"
#include "support/promotion_screen.h"

namespace {

using stagetest::PromotionScreen;

class PromotionExitMenu : public PromotionScreen {
 protected:
  stablestyle::exitMenu* menu() { return dynamic_cast<stablestyle::exitMenu*>(node("exitMenu")); }
  // The world position of "yes" or "no" when the panel is shown.
  stage::Vec2 shownButton(const std::string& name) {
    EXPECT_TRUE(menu()->isShown());
    return centreOf(name);
  }
  std::vector<double> exitVisibleFalse() const { return storeTimes("exitVisible", false); }
  double now() { return std::round(h->time() * 100) / 100; }
};

TEST_F(PromotionExitMenu, IsAddedOverTheScreenAndReleasesTheTouchLock) {
  settings().setBool("touchState", false);
  start();
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(menu()->parent(), demo);
  EXPECT_EQ(menu()->localZOrder(), 30);
  EXPECT_FLOAT_EQ(menu()->globalZOrder(), 10);
  EXPECT_TRUE(settings().getBool("touchState"));
  EXPECT_FALSE(menu()->isShown());
  EXPECT_FALSE(node("black")->isVisible());
}

TEST_F(PromotionExitMenu, KeepsTheTouchLockOnTheMainScreen) {
  settings().setBool("touchState", false);
  settings().setBool("isOnMain", true);
  start();
  EXPECT_FALSE(settings().getBool("touchState", true));
}

TEST_F(PromotionExitMenu, BackShowsItAndBackHidesItWithTheDelaysOfItsTable) {
  start();
  h.stepSeconds(3.0);
  pressBack();
  const double shownAt = std::round((3.0) * 100) / 100;
  EXPECT_TRUE(menu()->isShown());
  EXPECT_TRUE(node("black")->isVisible());
  EXPECT_EQ(storeTimes("exitVisible", true), std::vector<double>{shownAt});
  EXPECT_EQ(storeTimes("touchState", false), std::vector<double>{shownAt});
  h.stepSeconds(1.0);
  // "exitIn" brought the panel onto the screen.
  const stage::Vec2 no = centreOf("no");
  EXPECT_GT(no.y, 0);
  EXPECT_LT(no.y, 640);

  h.stepSeconds(5.0 - h->time());
  pressBack();
  const double hiddenAt = 5.0;
  EXPECT_FALSE(menu()->isShown());
  EXPECT_FALSE(node("black")->isVisible());
  h.stepSeconds(1.4);
  EXPECT_EQ(storeTimes("touchState", true), std::vector<double>{0.0}) << "not yet released";
  h.stepSeconds(0.2);
  EXPECT_EQ(exitVisibleFalse(), (std::vector<double>{hiddenAt, hiddenAt + 0.1}));
  EXPECT_EQ(storeTimes("touchState", true), (std::vector<double>{0.0, hiddenAt + 1.5}));
}

TEST_F(PromotionExitMenu, NoHidesItAndClearsExitVisibleOnlyAfterATenthOfASecond) {
  start();
  h.stepSeconds(1.0);
  pressBack();
  h.stepSeconds(1.0);
  const stage::Vec2 no = shownButton("no");
  h->touch(stage::TouchPhase::began, 1, no);
  const double tapped = now();
  h->touch(stage::TouchPhase::ended, 1, no);
  h.stepFrames(1);
  EXPECT_FALSE(menu()->isShown());
  EXPECT_FALSE(node("black")->isVisible());
  h.stepSeconds(2.0);
  EXPECT_EQ(exitVisibleFalse(), std::vector<double>{tapped + 0.1});
  EXPECT_EQ(storeTimes("touchState", true), (std::vector<double>{0.0, tapped + 1.5}));
  // "exitOut" took the buttons where no touch lands.
  EXPECT_GT(centreOf("yes").y, 700);
  EXPECT_GT(centreOf("no").y, 700);
  EXPECT_TRUE(h.rec.terminator->statuses.empty());
}

TEST_F(PromotionExitMenu, YesEndsTheProgramWithStatusZero) {
  start();
  h.stepSeconds(1.0);
  pressBack();
  h.stepSeconds(1.0);
  tap(shownButton("yes"));
  EXPECT_FALSE(settings().getBool("exitVisible", true));
  EXPECT_EQ(h.rec.terminator->statuses, std::vector<int>{0});
  EXPECT_TRUE(h->isEnded());
  EXPECT_TRUE(h.trace.contains("quit", {{"status", 0}}));
}

// Where "yes" and "no" sit while the panel is shown (the end of "exitIn").
constexpr stage::Vec2 kShownYes{360, 220};
constexpr stage::Vec2 kShownNo{600, 220};

// The touch handler tests the buttons by bounds alone, shown or not.
TEST_F(PromotionExitMenu, HiddenButtonsAreOutOfReachBeforeAndAfterTheyWereShown) {
  start();
  h.stepSeconds(1.0);
  tap(kShownYes);
  tap(kShownNo);
  EXPECT_TRUE(h.rec.terminator->statuses.empty()) << "frame 0 holds them out of reach";
  EXPECT_TRUE(exitVisibleFalse().empty());
  pressBack();
  h.stepSeconds(1.0);
  const stage::Vec2 yes = shownButton("yes");
  const stage::Vec2 no = shownButton("no");
  EXPECT_NEAR(yes.x, kShownYes.x, 1);
  EXPECT_NEAR(yes.y, kShownYes.y, 1);
  EXPECT_NEAR(no.x, kShownNo.x, 1);
  EXPECT_NEAR(no.y, kShownNo.y, 1);
  pressBack();
  h.stepSeconds(2.0);
  tap(yes);
  tap(no);
  EXPECT_TRUE(h.rec.terminator->statuses.empty());
  EXPECT_EQ(exitVisibleFalse().size(), 2u) << "only the two of the back key";
}

TEST_F(PromotionExitMenu, ActsWhenTheKeyIsReleased) {
  start();
  h->key(stage::KeyCode::back, true);
  h.stepFrames(1);
  EXPECT_FALSE(menu()->isShown());
  h->key(stage::KeyCode::back, false);
  h.stepFrames(1);
  EXPECT_TRUE(menu()->isShown());
}

TEST_F(PromotionExitMenu, BackspaceCountsAsBackAndOtherKeysChangeNothing) {
  start();
  h.stepSeconds(1.0);
  pressKey(static_cast<stage::KeyCode>(65));
  pressKey(static_cast<stage::KeyCode>(8));
  EXPECT_FALSE(menu()->isShown());
  EXPECT_TRUE(storeTimes("exitVisible", true).empty());
  pressKey(stage::KeyCode::backspace);
  EXPECT_TRUE(menu()->isShown());
  pressKey(stage::KeyCode::backspace);
  EXPECT_FALSE(menu()->isShown());
}

TEST_F(PromotionExitMenu, HasNoPanelAndHearsNoKeyWhenItsImageIsSaidToBeReady) {
  settings().setBool("downloadExitImageComplete", true);
  start();
  EXPECT_EQ(node("black"), nullptr);
  pressBack();
  EXPECT_FALSE(menu()->isShown());
  EXPECT_TRUE(storeTimes("exitVisible", true).empty());
}

// No screen passes a menu yet; one that does has it disabled exactly while the panel is shown.
TEST_F(PromotionExitMenu, DisablesTheOwnersMenuWhileShown) {
  auto scene = stage::Scene::create();
  auto owner = stage::Layer::create();
  auto ownerMenu = stage::Menu::create(std::vector<std::shared_ptr<stage::MenuItemImage>>{});
  owner->addChild(ownerMenu, 1);
  scene->addChild(owner);
  h->runWithScene(scene);
  auto panel = stablestyle::exitMenu::createExitMenu(h.stage(), ownerMenu.get(), owner.get());
  ASSERT_NE(panel, nullptr);
  owner->addChild(panel, 30);
  h.stepFrames(1);
  EXPECT_TRUE(ownerMenu->isEnabled());
  pressBack();
  EXPECT_FALSE(ownerMenu->isEnabled());
  pressBack();
  EXPECT_TRUE(ownerMenu->isEnabled()) << "hidden by the back key";
  pressBack();
  h.stepSeconds(1.0);
  EXPECT_FALSE(ownerMenu->isEnabled());
  tap(centreOf("no"));
  EXPECT_FALSE(panel->isShown());
  EXPECT_TRUE(ownerMenu->isEnabled()) << "hidden by no";
}

// The menu's key listener has a fixed priority, so only the menu itself can take it away.
TEST_F(PromotionExitMenu, TakesItsKeyListenerWithItWhenDestroyed) {
  auto scene = stage::Scene::create();
  auto owner = stage::Layer::create();
  scene->addChild(owner);
  h->runWithScene(scene);
  const std::size_t before = h->dispatcher().listenerCount();
  {
    auto menu = stablestyle::exitMenu::createExitMenu(h.stage(), nullptr, owner.get());
    ASSERT_NE(menu, nullptr);
    owner->addChild(menu, 30);
    h.stepFrames(1);
    EXPECT_EQ(h->dispatcher().listenerCount(), before + 2);
    menu->removeFromParent();
  }
  h.stepFrames(1);
  EXPECT_EQ(h->dispatcher().listenerCount(), before);
  h->key(stage::KeyCode::back, true);
  h->key(stage::KeyCode::back, false);
  h.stepFrames(1);
  EXPECT_TRUE(storeTimes("exitVisible", true).empty());
  EXPECT_EQ(h->dispatcher().validate(), "");
}

}  // namespace

namespace {

// The exit panel over the overlays: drawn above them, it takes every touch, nothing else
// releases the lock while it shows, and "yes" is final.
class ExitPanelOverOverlays : public PromotionExitMenu {
 protected:
  // The root of a scene file's tree that holds `child`.
  stage::Node* rootOf(const std::string& child) { return node(child)->parent(); }
  std::size_t eventsAfterQuit() const {
    const auto& events = h.trace.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i].ev == "quit") return events.size() - i - 1;
    }
    return events.size();
  }
};

TEST_F(ExitPanelOverOverlays, OverTheMoreAppsScreenItDrawsAboveAndTakesEveryTouch) {
  settings().setBool("downloadmoreapps", true);
  for (int i = 0; i < 11; ++i) {
    settings().setString("moregamelinkget" + std::to_string(i),
                         "https://x.example/" + std::to_string(i));
  }
  start();
  closeBannerAt(3.0);
  h.stepSeconds(3.5);
  tapNode("promotionButton");
  h.stepSeconds(1.0);
  pressBack();
  h.stepSeconds(1.0);
  EXPECT_GT(rootOf("text")->globalZOrder(), rootOf("crossbtn")->globalZOrder());
  EXPECT_GT(rootOf("text")->globalZOrder(), rootOf("white")->globalZOrder());
  EXPECT_GT(node("blackShade")->parent()->globalZOrder(), rootOf("crossbtn")->globalZOrder());
  // Taps on the tiles and the cross beside the panel's buttons reach nothing under it.
  const stage::Rect yes = rootOf("yes")->boundingBox();
  const stage::Rect no = rootOf("no")->boundingBox();
  for (const char* name : {"exitAd_0", "exitAd_1", "exitAd_2", "exitAd_3", "exitAd_4", "exitAd_5",
                           "crossbtn", "nextbtn"}) {
    const stage::Vec2 at = centreOf(name);
    const stage::Vec2 inText = node("text")->convertToNodeSpace(at);
    if (yes.contains(inText) || no.contains(inText)) continue;
    tap(at);
  }
  EXPECT_TRUE(openedUrls().empty());
  EXPECT_TRUE(storeTimes("MoreAppClick", true).empty()) << "the cross under the panel";
  EXPECT_TRUE(menu()->isShown());
}

TEST_F(ExitPanelOverOverlays, NothingElseReleasesTheTouchLockWhileItShows) {
  start();
  h.stepSeconds(3.0);
  tapNode("cross");  // the banner's cross releases the lock 0.5 s later...
  pressBack();       // ...but the panel shows first
  h.stepSeconds(1.0);
  EXPECT_FALSE(settings().getBool("touchState", true));
  pressBack();
  pressBack();  // shown again before the release of the hide: that one waits too
  h.stepSeconds(2.0);
  EXPECT_FALSE(settings().getBool("touchState", true));
  pressBack();
  h.stepSeconds(2.0);
  EXPECT_TRUE(settings().getBool("touchState", false)) << "hidden: the lock goes after 1.5 s";
}

// The banner's picture lies under "yes": the tap that quits opens nothing, and "quit" is the
// trace's last event however the run goes on.
TEST_F(ExitPanelOverOverlays, YesIsFinal) {
  settings().setBool("downloadBigBanner", true);
  settings().setString("ImagePathgameName1.png",
                       downloadedPicture("promotion/bigBannerDefault.png", "gameName1.jpg"));
  settings().setString("BiggBannerlinkget0", "https://play.example.org/banner");
  start();
  h.stepSeconds(1.0);
  pressBack();
  h.stepSeconds(1.0);
  const stage::Vec2 yes = shownButton("yes");
  ASSERT_TRUE(
      node("white")->boundingBox().contains(node("white")->parent()->convertToNodeSpace(yes)));
  tap(yes);
  tap(yes);
  pressBack();
  h.stepSeconds(1.0);
  EXPECT_EQ(h.rec.terminator->statuses, std::vector<int>{0});
  EXPECT_TRUE(openedUrls().empty());
  EXPECT_EQ(eventsAfterQuit(), 0u);
}

}  // namespace
