// Every way out of the game (the banner's store link, a more-apps tile, the rate-us "yes") goes
// through the one way out: an URL opener that fails the test when called from anywhere else
// sees every link. With the parental gate off each link opens at once, as it always did; with
// it on, the gate asks first and no link leaves without a "gate passed" before it. The gate
// takes every touch and the back key while it shows, holds the touch lock and is drawn over
// every overlay.

#include "services/parental_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "services/way_out.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/shell_screen.h"

namespace {

constexpr const char* kBannerLink = "https://play.example.org/store/apps/details?id=org.banner";
constexpr const char* kTileLink = "https://play.example.org/store/apps/details?id=org.tile";
constexpr const char* kStoreLink = "market://details?id=com.lumbrook.stablestyle";

// Records every address; an address that does not come through the way out fails the test.
class WayOutOnlyOpener : public stage::UrlOpener {
 public:
  bool open(const std::string& url) override {
    EXPECT_TRUE(stablestyle::isLeavingGame()) << url << " was opened from outside the way out";
    return true;
  }
};

stagetest::HeadlessStageOptions stageWithWayOutOnlyOpener() {
  stagetest::HeadlessStageOptions o = stagetest::promotionStageOptions();
  o.platformSetup = [](stage::Platform& p) { p.urls = std::make_unique<WayOutOnlyOpener>(); };
  return o;
}

enum class Way { bannerLink, moreAppsTile, rateUsYes };

struct WayCase {
  const char* name;
  Way way;
  const char* url;
};

class WayOut : public stagetest::ShellScreen, public ::testing::WithParamInterface<WayCase> {
 protected:
  WayOut() : ShellScreen(stageWithWayOutOnlyOpener()) {}

  // The screen of the way out, ready for its link to be tapped.
  void arrive() {
    switch (GetParam().way) {
      case Way::bannerLink:
        settings().setBool("downloadBigBanner", true);
        settings().setString("ImagePathgameName1.png",
                             downloadedPicture("promotion/bigBannerDefault.png", "gameName1.jpg"));
        settings().setString("BiggBannerlinkget0", kBannerLink);
        start();
        h.stepSeconds(1.0);
        break;
      case Way::moreAppsTile:
        settings().setBool("downloadmoreapps", true);
        settings().setString("ImagePathmoregameName4.jpg",
                             downloadedPicture("promotion/moreAppsTile1.png", "moregameName4.jpg"));
        settings().setString("moregamelinkget4", kTileLink);
        start();
        closeBannerAt(1.0);
        h.stepSeconds(3.0 - h->time());
        tapNode("promotionButton");
        h.stepSeconds(0.5);
        break;
      case Way::rateUsYes:
        startAt(&stablestyle::makeMainMenuScene);
        h.stepSeconds(3.0);
        break;
    }
  }
  // Taps the link (for the rate-us "yes", the dialog is opened first), then lets 0.6 s pass.
  void tapTheLink() {
    switch (GetParam().way) {
      case Way::bannerLink:
        tapNode("white");
        break;
      case Way::moreAppsTile:
        tapNode("exitAd_4");
        break;
      case Way::rateUsYes:
        tapNode("rateusbtn");
        h.stepSeconds(0.6);
        tapNode("yes");
        break;
    }
    h.stepSeconds(0.6);
  }

  std::vector<std::string> gateStates() const {
    std::vector<std::string> out;
    for (const auto& e : h.trace.named("gate")) {
      std::string state = e.fields.at("state");
      if (e.fields.contains("by")) state += " by " + e.fields.at("by").get<std::string>();
      out.push_back(state);
    }
    return out;
  }
  // No "url" without a "gate passed" since the url before it.
  void expectEveryUrlAfterAPassedGate() const {
    bool passed = false;
    for (const auto& e : h.trace.events()) {
      if (e.ev == "gate" && e.fields.at("state") == "passed") passed = true;
      if (e.ev == "url") {
        EXPECT_TRUE(passed) << e.toJsonLine() << " without the gate passed before it";
        passed = false;
      }
    }
  }
  stablestyle::ParentalGate* gate() {
    return dynamic_cast<stablestyle::ParentalGate*>(node("ParentalGate"));
  }
};

TEST_P(WayOut, WithTheGateOffTheLinkOpensAtOnceThroughTheWayOut) {
  arrive();
  tapTheLink();
  EXPECT_EQ(openedUrls(), std::vector<std::string>{GetParam().url});
  EXPECT_EQ(h.trace.count("gate"), 0u);
  EXPECT_EQ(gate(), nullptr) << "no gate is made while it is off";
}

// A wrong answer, the cross and the back key each close the gate and open nothing; the right
// answer opens the link, after "gate passed". The back key does not reach the exit menu.
TEST_P(WayOut, WithTheGateOnOnlyTheRightAnswerOpensTheLink) {
  settings().setBool("parentalGate", true);
  arrive();
  tapTheLink();
  ASSERT_NE(gate(), nullptr);
  EXPECT_TRUE(gate()->isShown());
  tapNode("wrongAnswerButton1");
  h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
  tapTheLink();
  tapNode("gateCross");
  h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
  tapTheLink();
  pressBack();
  EXPECT_FALSE(settings().getBool("exitVisible", false)) << "the back key was the gate's";
  EXPECT_TRUE(openedUrls().empty());
  tapTheLink();
  tapNode("rightAnswerButton");
  h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
  EXPECT_EQ(openedUrls(), std::vector<std::string>{GetParam().url});
  EXPECT_EQ(gateStates(),
            (std::vector<std::string>{"shown", "refused by answer", "shown", "refused by cross",
                                      "shown", "refused by back", "shown", "passed"}));
  expectEveryUrlAfterAPassedGate();
  EXPECT_FALSE(gate()->isShown());
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WayOut,
                         ::testing::Values(WayCase{"banner", Way::bannerLink, kBannerLink},
                                           WayCase{"tile", Way::moreAppsTile, kTileLink},
                                           WayCase{"rateUs", Way::rateUsYes, kStoreLink}),
                         [](const auto& info) { return std::string(info.param.name); });

class Gate : public stagetest::ShellScreen {
 protected:
  stablestyle::ParentalGate* ask() {
    settings().setBool("parentalGate", true);
    stablestyle::askGrownUp(h.stage(), [this] { ++passes; });
    return dynamic_cast<stablestyle::ParentalGate*>(node("ParentalGate"));
  }
  int passes = 0;
};

// Over the banner of the test screen: every part of the gate is drawn after every other node,
// the touch lock is held while it shows and given back after, and a tap on the banner's cross
// under it reaches nothing, nor does one in the half second after the gate closed.
TEST_F(Gate, IsDrawnOverEveryOverlayAndTakesEveryTouchWhileItShows) {
  start();
  h.stepSeconds(1.0);
  stablestyle::ParentalGate* shown = ask();
  ASSERT_NE(shown, nullptr);
  float highestBelow = 0;
  std::vector<stage::Node*> open = {h->runningScene()};
  while (!open.empty()) {
    stage::Node* n = open.back();
    open.pop_back();
    if (n == shown) continue;
    highestBelow = std::max(highestBelow, n->globalZOrder());
    for (const auto& child : n->children()) open.push_back(child.get());
  }
  EXPECT_GE(highestBelow, 20.0f) << "the exit panel is there";
  EXPECT_GT(shown->globalZOrder(), highestBelow);
  for (const auto& part : shown->children()) EXPECT_EQ(part->globalZOrder(), shown->globalZOrder());

  EXPECT_FALSE(settings().getBool("touchState", true));
  tapNode("cross");
  EXPECT_FALSE(settings().getBool("BigBannerCross", false)) << "the banner saw the tap";
  EXPECT_TRUE(shown->isShown());
  tapNode("gateCross");
  EXPECT_TRUE(settings().getBool("touchState", false));
  tapNode("cross");  // the second tap of a double tap: still the gate's
  EXPECT_FALSE(settings().getBool("BigBannerCross", false));
  h.stepSeconds(0.5);
  EXPECT_EQ(passes, 0);
  tapNode("cross");
  EXPECT_TRUE(settings().getBool("BigBannerCross", false));
}

// A lock held before the gate came up stays held after it; the question and the place of the
// right answer change from one asking to the next, and the answers never overlap.
TEST_F(Gate, GivesBackTheTouchLockAsItWasAndAsksAnotherQuestion) {
  start();
  h.stepSeconds(1.0);
  settings().setBool("touchState", false);
  std::vector<std::string> asked;
  for (int i = 0; i < 6; ++i) {
    stablestyle::ParentalGate* shown = ask();
    ASSERT_NE(shown, nullptr);
    const std::vector<stage::Node*> buttons = {node("rightAnswerButton"),
                                               node("wrongAnswerButton0"),
                                               node("wrongAnswerButton1"), node("gateCross")};
    for (std::size_t a = 0; a < buttons.size(); ++a) {
      for (std::size_t b = a + 1; b < buttons.size(); ++b) {
        EXPECT_FALSE(buttons[a]->boundingBox().intersects(buttons[b]->boundingBox()));
      }
    }
    auto* question = dynamic_cast<stage::Sprite*>(node("gateQuestion"));
    asked.push_back(question->texture()->name() + " " +
                    std::to_string(node("rightAnswerButton")->position().x));
    tapNode("rightAnswerButton");
    h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
    EXPECT_FALSE(settings().getBool("touchState", true));
  }
  EXPECT_EQ(passes, 6);
  std::sort(asked.begin(), asked.end());
  EXPECT_GT(std::unique(asked.begin(), asked.end()) - asked.begin(), 2);
}

// Nothing in the game calls the URL opener but the way out.
TEST(WayOutSource, OnlyTheWayOutCallsTheUrlOpener) {
  const std::regex call(R"(urls\(\))");
  std::vector<std::string> callers;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(STAGE_SOURCE_DIR) + "/game")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::ostringstream text;
    text << in.rdbuf();
    if (std::regex_search(text.str(), call)) callers.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(callers, std::vector<std::string>{"way_out.cpp"});
}

}  // namespace
