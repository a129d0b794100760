// The game from launch: the order of the launch steps with the real splash, the flags a
// previous run left behind, the splash's resets, its touch lock, and its timing frozen in the
// background.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/app_names.h"
#include "build_settings.h"
#include "promotion/promotion.h"
#include "support/headless_stage.h"
#include "support/shell_screen.h"

namespace {

using stagetest::ShellScreen;

class GameLaunch : public ShellScreen {};

// The store writes of a launch and its feed requests, in order: the splash's ten resets and its
// touch lock, then the four flags, then the two feeds, then the splash runs.
std::vector<std::string> launchOrder(const stagetest::TraceRecorder& trace) {
  std::vector<std::string> order;
  for (const auto& e : trace.events()) {
    if (e.ev == "store") order.push_back(e.text("key") + "=" + e.fieldJson("value"));
    if (e.ev == "http") order.push_back(e.text("url"));
    if (e.ev == "scene") order.push_back("scene " + e.text("name"));
  }
  return order;
}

const std::vector<std::string> kLaunchOrder = {"rulesMetaResponce=\"NULL\"",
                                               "rulesExitMetaResponce=\"NULL\"",
                                               "exitImagePath=\"NULL\"",
                                               "adImagePath=\"NULL\"",
                                               "newImagePath=\"NULL\"",
                                               "laodingImages=true",
                                               "downloadAdImageComplete=false",
                                               "downloadExitImageComplete=false",
                                               "downloadThumbImageComplete=false",
                                               "status=false",
                                               "touchState=false",
                                               "downloadBigBanner=false",
                                               "downloadmoreapps=false",
                                               "dDone=false",
                                               "exitVisible=false",
                                               "http://127.0.0.1:9/mobileGameAd2.xml",
                                               "http://127.0.0.1:9/mobileGameAd.xml",
                                               "scene Splash"};

TEST_F(GameLaunch, TheSplashResetsThePromotionStateBeforeTheFlagsAndTheFeedRequests) {
  launch();
  EXPECT_EQ(launchOrder(h.trace), kLaunchOrder);
}

// A previous run (on the same SQLite file) left downloaded paths and the four flags true; the
// next launch clears them all before it asks for any feed.
TEST(LaunchAfterAnEarlierRun, ClearsWhatTheEarlierRunLeftBeforeAnyFeedRequest) {
  stagetest::TempDir data;
  stagetest::HeadlessStageOptions options = stagetest::promotionStageOptions();
  options.sqliteSettings = true;
  options.writableDir = data.path();
  {
    stagetest::HeadlessStage earlier(options);
    for (const char* key : stablestyle::app_names::kLaunchResetKeys) {
      earlier->settings().setBool(key, true);
    }
    earlier->settings().setString("exitImagePath", "/old/exit.png");
    earlier->settings().setBool("touchState", false);
  }
  stagetest::HeadlessStage h(options);
  for (const char* key : stablestyle::app_names::kLaunchResetKeys) {
    EXPECT_TRUE(h->settings().getBool(key, false)) << key << " survived the earlier run";
  }
  stablestyle::AppDelegate app({}, "http://127.0.0.1:9");
  ASSERT_TRUE(app.didFinishLaunching(h.stage()));
  EXPECT_EQ(launchOrder(h.trace), kLaunchOrder);
  for (const char* key : stablestyle::app_names::kLaunchResetKeys) {
    EXPECT_FALSE(h->settings().getBool(key, true)) << key;
  }
  EXPECT_EQ(h->settings().getString("exitImagePath"), "NULL");
}

// The loading animation loops for 3 s, its closing animation plays until 3.5 s, and then the
// lock is released and the main menu fades in.
TEST_F(GameLaunch, TheSplashShowsItsLoadingForThreeAndAHalfSecondsThenTheMainMenu) {
  launch();
  ASSERT_NE(node("loadingSc"), nullptr);
  h.stepSeconds(2.9);
  EXPECT_EQ(sceneNames(), std::vector<std::string>{"Splash"});
  h.stepSeconds(0.6);
  EXPECT_EQ(sceneNames(), (std::vector<std::string>{"Splash", "MainMenu"}));
  EXPECT_EQ(sceneTimes("MainMenu"), std::vector<double>{3.5});
  // The splash releases the lock, then the main menu's exit menu does so once more.
  EXPECT_EQ(storeTimes("touchState", true), (std::vector<double>{3.5, 3.5}));
}

// While the splash shows, the touch lock is on and a touch anywhere does nothing.
TEST_F(GameLaunch, TouchesDuringTheSplashDoNothing) {
  launch();
  h.stepSeconds(1.0);
  const std::size_t events = h.trace.events().size();
  tap({480, 320});
  tap({100, 100});
  EXPECT_FALSE(h->settings().getBool("touchState", true));
  std::vector<std::string> since;
  for (std::size_t i = events; i < h.trace.events().size(); ++i) {
    since.push_back(h.trace.events()[i].ev);
  }
  EXPECT_EQ(since, (std::vector<std::string>{"touch", "touch", "touch", "touch"}));
}

// Going to the background freezes the splash's timing; coming back resumes it where it was.
TEST_F(GameLaunch, TheBackgroundFreezesTheSplashAndTheForegroundResumesIt) {
  launch();
  h.stepSeconds(2.0);
  app->didEnterBackground(h.stage());
  h.stepSeconds(10.0);
  EXPECT_EQ(sceneNames(), std::vector<std::string>{"Splash"});
  app->willEnterForeground(h.stage());
  h.stepFrames(h.framesFor(1.5) - 1);
  EXPECT_EQ(sceneNames(), std::vector<std::string>{"Splash"});
  h.stepFrames(1);
  EXPECT_EQ(sceneNames(), (std::vector<std::string>{"Splash", "MainMenu"}));
}

}  // namespace
