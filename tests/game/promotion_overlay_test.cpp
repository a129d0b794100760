// The ad-loading overlay over the promotion test screen: its timing, its bar and the
// full-screen ad requests.

#include <algorithm>
#include <optional>

#include "promotion/load_ad.h"
#include "stage/layer.h"
#include "stage/menu.h"
#include "stage/progress_bar.h"
#include "support/promotion_screen.h"

namespace {

using stagetest::PromotionScreen;

// Checks the overlay by what it leaves in the trace and in the scene tree while the stage's clock
// is stepped by hand. One helper boils the trace down to sorted text lines, so a whole run can be
// compared with a table; the other looks the progress bar up afresh at each call, since the bar
// goes away with the overlay. The tests sample positions and percentages at set times, drive the
// overlay directly with a menu of their own, and repeat the run with different stored settings.
// Settings have to be stored before the screen starts.
class PromotionOverlay : public PromotionScreen {
 protected:
  // The overlay's steps as "time what", sorted (steps of one frame in any order).
  std::vector<std::string> overlaySteps() const {
    std::vector<std::string> out;
    for (const stagetest::TraceRecord& e : h.trace.events()) {
      std::string what;
      // Argument 2 keeps only the full-screen ad's calls; the banner ad's calls carry 1, as in
      // "hideAd(1)", and would otherwise mix into the table.
      if (e.ev == "host" && e.number("arg") == 2) {
        what = "host " + e.text("method");
      } else if (e.ev == "store") {
        const std::string key = e.text("key");
        if (key == "isOnLoading" || key == "BigBannerload" || key == "load") {
          what = "store " + key + "=" + e.fieldJson("value");
        }
      } else if (e.ev == "log" && e.text("text") == "i am back form hell") {
        what = "log back";
      }
      if (what.empty()) continue;
      char time[16];
      // The padding to five characters makes text order equal time order: " 2.20" sorts before
      // "10.00". This holds for times below 100 s.
      std::snprintf(time, sizeof time, "%5.2f ", e.t);
      out.push_back(time + what);
    }
    // Steps with the same time fall into alphabetical order, capitals first, so "BigBannerload"
    // comes before "isOnLoading". A table to compare with must list them that way, whatever order
    // they really ran in.
    std::sort(out.begin(), out.end());
    return out;
  }

  stage::ProgressBar* bar() { return dynamic_cast<stage::ProgressBar*>(node("overlayBar")); }
};

TEST_F(PromotionOverlay, RunsItsTableWithTheDefaultSettings) {
  start();
  h.stepSeconds(3.0);
  EXPECT_EQ(overlaySteps(), (std::vector<std::string>{
                                " 0.00 host loadAd",
                                " 0.00 store BigBannerload=false",
                                " 0.00 store isOnLoading=true",
                                " 0.00 store load=1",
                                " 2.00 host showAd",
                                " 2.00 log back",
                                " 2.00 store isOnLoading=false",
                                " 2.20 store BigBannerload=true",
                            }))
      << h.trace.dump();
  // The step list matches this line by its text alone, so its level is checked here.
  EXPECT_TRUE(h.trace.contains("log", {{"level", "debug"}, {"text", "i am back form hell"}}));
}

TEST_F(PromotionOverlay, FillsItsBarFromOneToTwoSecondsAndLeavesAtTwoPointTwo) {
  start();
  stage::Node* overlay = node("loadAd");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->parent(), demo);
  EXPECT_EQ(overlay->localZOrder(), 33);
  ASSERT_NE(bar(), nullptr);
  EXPECT_EQ(bar()->parent(), overlay);
  EXPECT_EQ(bar()->localZOrder(), 5);
  EXPECT_EQ(node("overlayStrip")->localZOrder(), 3);
  // 16 % of the height above the bottom, in the middle.
  EXPECT_FLOAT_EQ(bar()->position().x, 480);
  // 0.16 * 640 = 102.4, and the middle of the 960 width is 480.
  EXPECT_NEAR(bar()->position().y, 102.4, 1e-3);
  EXPECT_EQ(node("overlayStrip")->position(), bar()->position());

  struct Sample {
    double at;
    float percentage;
  };
  // The bar rests at 0 for the first second, then fills evenly over the next: half a second in, at
  // 1.5 s, it stands at 50.
  for (const Sample& s : {Sample{0.5, 0}, Sample{1.0, 0}, Sample{1.5, 50}, Sample{2.0, 100}}) {
    // Steps only what is left up to the sample's time, so the samples are absolute times and must
    // be listed in rising order.
    h.stepSeconds(s.at - h->time());
    ASSERT_NE(bar(), nullptr) << s.at;
    EXPECT_NEAR(bar()->percentage(), s.percentage, 0.5) << "at " << s.at;
  }
  h.stepSeconds(0.1);
  EXPECT_NE(node("loadAd"), nullptr) << "still up at 2.1 s";
  h.stepSeconds(0.1);
  EXPECT_EQ(node("loadAd"), nullptr) << "gone at 2.2 s";
  EXPECT_EQ(node("overlayBar"), nullptr);
}

// No screen passes a menu yet; one that does gets it back only when the overlay goes.
TEST_F(PromotionOverlay, KeepsTheHostMenuDisabledWhileItIsUp) {
  auto scene = stage::Scene::create();
  auto layer = stage::Layer::create();
  auto menu = stage::Menu::create(std::vector<std::shared_ptr<stage::MenuItemImage>>{});
  layer->addChild(menu, 1);
  scene->addChild(layer);
  h->runWithScene(scene);
  // The overlay object is a local that lives until the test ends, so it outlasts the node it put
  // on the layer.
  stablestyle::loadAd overlay(h.stage());
  overlay.loadInterAd(layer.get(), menu.get());
  EXPECT_FALSE(menu->isEnabled());
  h.stepSeconds(2.1);
  EXPECT_FALSE(menu->isEnabled());
  ASSERT_NE(node("loadAd"), nullptr);
  h.stepSeconds(0.1);
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_EQ(node("loadAd"), nullptr);
}

// What the stored "useCase", "show" and "load" do to the timing; nothing in the game stores
// the first two, and "load" is overwritten with 1 before it is read.
struct StoredTiming {
  const char* name;
  int useCase;  // 0: absent
  int show;     // 0: absent
  int load;     // 0: absent
  // An empty optional means the step must not happen at all within the ten seconds the test runs.
  std::optional<double> showAdAt;
  std::optional<double> removedAt;
};

class PromotionOverlayTiming : public PromotionOverlay,
                               public ::testing::WithParamInterface<StoredTiming> {};

TEST_P(PromotionOverlayTiming, FollowsTheStoredValues) {
  const StoredTiming& c = GetParam();
  // A zero is not written, so the key stays absent and the run shows what happens without it.
  if (c.useCase != 0) settings().setInt("useCase", c.useCase);
  if (c.show != 0) settings().setInt("show", c.show);
  if (c.load != 0) settings().setInt("load", c.load);
  start();
  h.stepSeconds(10.0);
  const std::vector<double> shows = timesOf("host", {{"method", "showAd"}, {"arg", 2}});
  const std::vector<double> removed = storeTimes("BigBannerload", true);
  // The ad is requested at once in every case, even in the one that never shows it.
  EXPECT_EQ(timesOf("host", {{"method", "loadAd"}, {"arg", 2}}), std::vector<double>{0.0});
  if (c.showAdAt) {
    EXPECT_EQ(shows, std::vector<double>{*c.showAdAt});
  } else {
    EXPECT_TRUE(shows.empty());
  }
  if (c.removedAt) {
    EXPECT_EQ(removed, std::vector<double>{*c.removedAt});
    EXPECT_EQ(node("loadAd"), nullptr);
  } else {
    EXPECT_TRUE(removed.empty());
    // With a use case that has no timing the overlay stays up and its bar never starts to fill.
    EXPECT_NE(node("loadAd"), nullptr);
    EXPECT_FLOAT_EQ(bar()->percentage(), 0);
  }
}

// "showThree" shows that the two times are independent: the ad is shown at 4.0 s, although the
// overlay has already left at 2.2 s. "loadIgnored" stores 7 and still gets the default times. The
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Settings, PromotionOverlayTiming,
                         ::testing::Values(StoredTiming{"defaults", 0, 0, 0, 2.0, 2.2},
                                           StoredTiming{"useCase1", 1, 0, 0, 2.0, 2.2},
                                           StoredTiming{"showThree", 2, 3, 0, 4.0, 2.2},
                                           StoredTiming{"loadIgnored", 2, 0, 7, 2.0, 2.2},
                                           StoredTiming{"otherUseCase", 3, 0, 0, std::nullopt,
                                                        std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
