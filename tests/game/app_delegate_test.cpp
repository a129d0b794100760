// The application object: launch configuration, the flags it clears before the feed requests,
// and the frame loop frozen in the background.

#include "app/app_delegate.h"

#include <gtest/gtest.h>

#include "app/app_entry.h"
#include "app/app_names.h"
#include "build_settings.h"
#include "promotion/promotion.h"
#include "promotion/root.h"
#include "stage/actions.h"
#include "stage/layer.h"
#include "stage/scene.h"
#include "support/headless_stage.h"

namespace {

using namespace stablestyle;

std::shared_ptr<stage::Scene> bareScene(stage::Stage&) {
  auto scene = stage::Scene::create();
  auto layer = stage::Layer::create();
  layer->setName("Bare");
  scene->addChild(layer);
  return scene;
}

// Nothing listens on the discard port: the feed requests fail at once.
constexpr const char* kNoServer = "http://127.0.0.1:9";

class Launch : public ::testing::Test {
 protected:
  stagetest::HeadlessStage h{{.realAssets = true}};
};

TEST_F(Launch, ConfiguresTheStageAndCreatesTheNamedView) {
  h->setView(nullptr);
  AppDelegate app(bareScene, kNoServer);
  EXPECT_EQ(app.surfaceAttributes(), (stage::SurfaceAttributes{8, 8, 8, 8, 24, 8, 0}));
  ASSERT_TRUE(app.didFinishLaunching(h.stage()));

  ASSERT_NE(h->view(), nullptr);
  EXPECT_EQ(h->view()->name(), "thisGame");
  EXPECT_EQ(h->view()->designResolutionSize(), (stage::Size{960, 640}));
  EXPECT_FALSE(h->isDisplayStats());
  EXPECT_FLOAT_EQ(static_cast<float>(h->animationInterval()), 0.033333335f);
  const std::vector<std::string> dirs{"Armatures", "misc",     "scenes",
                                      "sounds",    "starsPop", "promotion"};
  ASSERT_GE(h->assets().searchPaths().size(), dirs.size());
  const auto& paths = h->assets().searchPaths();
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    EXPECT_NE(paths[paths.size() - dirs.size() + i].find(dirs[i]), std::string::npos) << dirs[i];
  }
  ASSERT_NE(h->runningScene(), nullptr);
  EXPECT_TRUE(h.trace.contains("scene", {{"name", "Bare"}}));
}

TEST_F(Launch, KeepsAViewTheStageAlreadyHas) {
  h->setView(std::make_unique<stage::View>("hostView"));
  AppDelegate app(bareScene, kNoServer);
  app.didFinishLaunching(h.stage());
  EXPECT_EQ(h->view()->name(), "hostView");
}

// The first scene is made (its set-up stores a key) before the four flags are cleared, and
// they read false before the feed requests go out, even when a previous run left them true.
TEST_F(Launch, ClearsTheFourFlagsAfterMakingTheFirstSceneBeforeTheFeedRequests) {
  for (const char* key : app_names::kLaunchResetKeys) h->settings().setBool(key, true);
  h.trace.clear();
  AppDelegate app(
      [this](stage::Stage& stage) {
        h->settings().setBool("firstSceneMade", false);
        return bareScene(stage);
      },
      kNoServer);
  app.didFinishLaunching(h.stage());

  std::vector<std::string> order;
  for (const auto& e : h.trace.events()) {
    if (e.ev == "store" && e.fieldIs("value", false)) order.push_back(e.text("key"));
    if (e.ev == "http") order.push_back(e.text("url"));
    if (e.ev == "scene") order.push_back("scene " + e.text("name"));
  }
  const std::vector<std::string> expected{"firstSceneMade",
                                          "downloadBigBanner",
                                          "downloadmoreapps",
                                          "dDone",
                                          "exitVisible",
                                          "http://127.0.0.1:9/mobileGameAd2.xml",
                                          "http://127.0.0.1:9/mobileGameAd.xml",
                                          "scene Bare"};
  EXPECT_EQ(order, expected);
}

// The feed client and the host bridge belong to the application: made on first use on its
// stage, reached through Promotion::instance() and Root::getInstance() as those of the
// application made last, and gone with it; the promotion server is the application's.
TEST_F(Launch, TheApplicationOwnsTheFeedClientAndTheHostBridge) {
  EXPECT_EQ(AppDelegate::instance(), nullptr);
  {
    AppDelegate first(bareScene, kNoServer);
    first.attach(h.stage());
    EXPECT_EQ(AppDelegate::instance(), &first);
    EXPECT_EQ(Promotion::instance(), &first.promotion());
    EXPECT_EQ(Root::getInstance(), &first.root());
    EXPECT_EQ(h.rec.host->calls.size(), 1u) << "the bridge asked for the device id once";
    stagetest::HeadlessStage other;
    AppDelegate second;
    second.attach(other.stage());
    EXPECT_EQ(Promotion::instance(), &second.promotion());
    EXPECT_NE(&second.promotion(), &first.promotion());
    EXPECT_EQ(second.promotionBase(), build::promotionBase());
    EXPECT_EQ(first.promotionBase(), kNoServer);
    Root::getInstance()->loadAds(1);
    EXPECT_EQ(other.rec.host->calls.size(), 2u) << "the newer bridge calls its own host";
    EXPECT_EQ(h.rec.host->calls.size(), 1u);
    Promotion::instance()->callForLinks();
    EXPECT_TRUE(other.trace.contains(
        "http", {{"url", std::string(build::promotionBase()) + "/mobileGameAd.xml"}}));
    EXPECT_EQ(h.trace.count("http"), 0u);
  }
  EXPECT_EQ(AppDelegate::instance(), nullptr);
}

// Each call logs the entry point's name under "main" at debug priority and replaces the
// application in the slot.
TEST(NativeEntry, LogsItsNameAndKeepsANewApplication) {
  std::vector<std::string> lines;
  auto log = [&](int priority, const char* tag, const char* text) {
    lines.push_back(std::to_string(priority) + " " + tag + " " + text);
  };
  appInit(nullptr, log);
  stage::Application* first = nativeApplication();
  EXPECT_NE(dynamic_cast<AppDelegate*>(first), nullptr);
  appInit(nullptr, log);
  EXPECT_NE(nativeApplication(), nullptr);
  EXPECT_NE(nativeApplication(), first) << "the new one is made while the old one still lives";
  EXPECT_EQ(lines, (std::vector<std::string>{"3 main appInit", "3 main appInit"}));
}

TEST_F(Launch, BackgroundFreezesDelaysUntilForeground) {
  AppDelegate app(bareScene, kNoServer);
  app.didFinishLaunching(h.stage());
  bool fired = false;
  stage::after(h->runningScene(), 2.0, [&] { fired = true; });
  h.stepSeconds(1.0);
  app.didEnterBackground(h.stage());
  h.stepSeconds(5.0);
  EXPECT_FALSE(fired);
  app.willEnterForeground(h.stage());
  h.stepFrames(h.framesFor(1.0) - 1);
  EXPECT_FALSE(fired);
  h.stepFrames(1);
  EXPECT_TRUE(fired);
}

}  // namespace
