// The full-screen banner over the promotion test screen: its build, its cross, its link and
// the screen's 2 s gate.

#include "promotion/big_banner_promotion.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/promotion_screen.h"

namespace {

using stagetest::kNowhere;
using stagetest::PromotionScreen;

constexpr const char* kLink = "https://play.example.org/store/apps/details?id=org.example.ponies";

// Fixture for an open banner. What the banner finds in the settings when it is built decides its
// picture, so a test prepares them before start(); a later change comes too late for that screen.
class PromotionBanner : public PromotionScreen {
 protected:
  // A banner picture downloaded before the screen opens, and its link.
  void pictureDownloaded(const std::string& link = kLink) {
    // Three separate keys make up a finished download: this flag, the picture's path and the link.
    // Storing the link alone leaves the banner not ready, which the "notDownloaded" case relies
    // on.
    settings().setBool("downloadBigBanner", true);
    settings().setString("ImagePathgameName1.png",
                         downloadedPicture("promotion/bigBannerDefault.png", "gameName1.jpg"));
    settings().setString("BiggBannerlinkget0", link);
  }
  // Looks the node up by name, so the result is null when there is no such node or it has another
  // type; check it before use.
  stablestyle::BigBannerPromotion* banner() {
    return dynamic_cast<stablestyle::BigBannerPromotion*>(node("BigBannerPromotion"));
  }
};

TEST_F(PromotionBanner, IsBuiltOverTheScreenWithTheAdHiddenAndTheFeedAskedFor) {
  start();
  ASSERT_NE(banner(), nullptr);
  EXPECT_EQ(banner()->parent(), demo);
  EXPECT_EQ(banner()->localZOrder(), 31);
  // Building the banner writes the flag as false at time 0, which clears a value left by an
  // earlier banner.
  EXPECT_EQ(storeTimes("BigBannerCross", false), std::vector<double>{0.0});
  // The whole list is compared, so both the order and the absence of further calls count.
  EXPECT_EQ(hostCalls(), (std::vector<std::string>{"loadAd(2)", "hideAd(1)"}));
  EXPECT_TRUE(h.trace.contains("http", {{"tag", "Get Response"}}));
  EXPECT_FALSE(banner()->isPictureReady());
  // Without a download the file's own picture stays.
  auto* picture = dynamic_cast<stage::Sprite*>(node("white"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->texture()->name(), "promotion/bigBannerDefault.png");
  // "ShowAdd" brings the cross in, 90 points below its place in the file.
  h.stepSeconds(1.0);
  EXPECT_TRUE(node("cross")->isVisible());
  EXPECT_FLOAT_EQ(node("cross")->scale(), 1.0f);
  EXPECT_FLOAT_EQ(node("cross")->position().y, 686 - 90);
}

TEST_F(PromotionBanner, ShowsTheDownloadedPictureAndAsksForNoFeed) {
  pictureDownloaded();
  start();
  EXPECT_TRUE(banner()->isPictureReady());
  auto* picture = dynamic_cast<stage::Sprite*>(node("white"));
  EXPECT_EQ(picture->texture()->path(), settings().getString("ImagePathgameName1.png"));
  // With no field given, an "http" event of whatever tag would fail this.
  EXPECT_FALSE(h.trace.contains("http"));
}

// A complete download that is no whole picture (a cut one, an HTML page): the scene file's
// picture stays, and so does the link behind it.
class PromotionBannerBrokenDownload : public PromotionBanner,
                                      public ::testing::WithParamInterface<const char*> {};

TEST_P(PromotionBannerBrokenDownload, KeepsTheSceneFilesPicture) {
  const std::string whole =
      stagetest::readFile(std::string(STAGE_ASSET_ROOT) + "/promotion/bigBannerDefault.png");
  const std::string kind = GetParam();
  pictureDownloaded();
  const std::string path = settings().getString("ImagePathgameName1.png");
  stagetest::writeFile(path, kind == "cut" ? whole.substr(0, whole.size() / 2)
                                           : "<html><body>Sorry, we moved.</body></html>");
  start();
  auto* picture = dynamic_cast<stage::Sprite*>(node("white"));
  ASSERT_NE(picture->texture(), nullptr);
  EXPECT_EQ(picture->texture()->name(), "promotion/bigBannerDefault.png");
  EXPECT_GT(picture->contentSize().width, 0);
  h.stepSeconds(2.2);
  tapNode("white");
  EXPECT_EQ(openedUrls(), std::vector<std::string>{kLink});
  EXPECT_TRUE(logged("downloaded picture is no whole picture, keeping the default: " + path));
}

INSTANTIATE_TEST_SUITE_P(Downloads, PromotionBannerBrokenDownload,
                         ::testing::Values("cut", "page"));

TEST_F(PromotionBanner, CrossClosesItReleasesTouchAfterHalfASecondAndBringsTheBannerAdBack) {
  start();
  h.stepSeconds(3.0);
  // Locks touch by hand, so that the release caused by the cross has something to undo.
  settings().setBool("touchState", false);
  // Taken before the tap, as the expected times are counted from here: 3.0 for the flag, 3.5 for
  // the touch lock. Both are rounded to hundredths to match the recorded times.
  const double tapped = h->time();
  tapNode("cross");
  EXPECT_EQ(storeTimes("BigBannerCross", true),
            std::vector<double>{std::round(tapped * 100) / 100});
  // The list runs from the start of the screen: the first two calls come from the build, the last
  // three from the cross.
  EXPECT_EQ(hostCalls(), (std::vector<std::string>{"loadAd(2)", "hideAd(1)", "showAd(2)",
                                                   "loadAd(1)", "showAd(1)"}));
  h.stepSeconds(1.0);
  // The exit menu released the lock when it was built, the cross again half a second after.
  EXPECT_EQ(storeTimes("touchState", true),
            (std::vector<double>{0.0, std::round((tapped + 0.5) * 100) / 100}));
  // "Empty" took the cross and the picture out of sight and reach.
  EXPECT_FALSE(node("cross")->isVisible());
  EXPECT_FALSE(node("white")->isVisible());
  // A second tap on the closed banner must repeat nothing: still one write of the flag and five
  // host calls.
  tapNode("cross");
  EXPECT_EQ(storeTimes("BigBannerCross", true).size(), 1u);
  EXPECT_EQ(hostCalls().size(), 5u);
}

// Until "ShowAdd" has grown it (frame 18 on, 0.3 s), the cross has no area: a tap at its exact
// point closes nothing (nor does any tap while the overlay over it is up, to 2.2 s).
TEST_F(PromotionBanner, TheCrossBeforeItHasGrownIsHitByNothing) {
  start();
  ASSERT_FLOAT_EQ(node("cross")->scale(), 0.0f);
  tapNode("cross");
  EXPECT_TRUE(storeTimes("BigBannerCross", true).empty());
  h.stepSeconds(2.2);
  tapNode("cross");
  EXPECT_EQ(storeTimes("BigBannerCross", true).size(), 1u) << "grown, it closes the banner";
}

// The "Getting ready" overlay is drawn over the banner until it goes at 2.2 s and takes every
// touch meanwhile: neither the banner's picture (its store link) nor its cross, both grown
// under it, answers in the overlay's last frame; both answer in the frame it has gone.
TEST_F(PromotionBanner, NothingUnderTheGettingReadyOverlayAnswersATouch) {
  pictureDownloaded();
  start();
  const auto touchDown = [this](stage::Vec2 p) {
    h->touch(stage::TouchPhase::began, 1, p);
    h->touch(stage::TouchPhase::ended, 1, p);
  };
  h.stepSeconds(2.2 - 1.0 / 30);
  ASSERT_NE(node("loadAd"), nullptr) << "up in its last frame";
  ASSERT_FLOAT_EQ(node("white")->scale(), 1.0f);
  ASSERT_FLOAT_EQ(node("cross")->scale(), 1.0f);
  touchDown(centreOf("white"));
  touchDown(centreOf("cross"));
  EXPECT_TRUE(openedUrls().empty());
  EXPECT_TRUE(storeTimes("BigBannerCross", true).empty());
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 0u) << "the banner heard no touch";
  h.stepFrames(1);
  ASSERT_EQ(node("loadAd"), nullptr) << "gone at 2.2 s";
  touchDown(centreOf("white"));
  EXPECT_EQ(openedUrls(), std::vector<std::string>{kLink});
  touchDown(centreOf("cross"));
  EXPECT_EQ(storeTimes("BigBannerCross", true).size(), 1u);
}

TEST_F(PromotionBanner, KeepsTheScreenLockedUntilTheCheckAfterTheCross) {
  start();
  EXPECT_TRUE(demo->isBusy());
  closeBannerAt(5.0);
  // Steps to an absolute time, whatever the closing tap used up. The check at 4 s still found the
  // banner open, so the screen stays busy at 5.9 s and is free at 6.1 s, after the check at 6 s.
  h.stepSeconds(5.9 - h->time());
  EXPECT_TRUE(demo->isBusy()) << "the 2 s checks run at 2, 4, 6 s";
  h.stepSeconds(0.2);
  EXPECT_FALSE(demo->isBusy());
  EXPECT_EQ(timesOf("log", {{"text", "promotion demo: banner closed, play is open"}}),
            std::vector<double>{6.0});
}

TEST_F(PromotionBanner, PlaysTheSelectionSoundOnEveryTouchDownAlsoWhenClosed) {
  start();
  h.stepSeconds(3.0);
  tap(kNowhere);
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 1u);
  tapNode("cross");
  h.stepSeconds(2.0);
  tap(kNowhere);
  tap({480, 330});
  // The count is cumulative: one touch beside everything, one on the cross and two after closing
  // make four.
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 4u);
}

// When a tap on the picture hands the stored link to the URL opener.
struct LinkCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  bool downloaded;
  const char* link;
  bool opened;
};

class PromotionBannerLink : public PromotionBanner,
                            public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PromotionBannerLink, OpensOnlyAWebOrStoreLinkOfADownloadedBanner) {
  const LinkCase& c = GetParam();
  if (c.downloaded) {
    pictureDownloaded(c.link);
  } else {
    settings().setString("BiggBannerlinkget0", c.link);
  }
  start();
  h.stepSeconds(2.2);
  tapNode("white");
  EXPECT_EQ(openedUrls(), c.opened ? std::vector<std::string>{c.link} : std::vector<std::string>{});
  EXPECT_TRUE(h.rec.urls->opened.size() == (c.opened ? 1u : 0u));
}

// "web" and "notDownloaded" share one link and differ in the download alone. The last four have a
// download, so there the link itself is what is refused.
INSTANTIATE_TEST_SUITE_P(
    Links, PromotionBannerLink,
    ::testing::Values(LinkCase{"web", true, kLink, true},
                      LinkCase{"store", true, "market://details?id=org.example.ponies", true},
                      LinkCase{"notDownloaded", false, kLink, false},
                      LinkCase{"empty", true, "", false},
                      LinkCase{"script", true, "javascript:alert(1)", false},
                      LinkCase{"file", true, "file:///etc/passwd", false},
                      LinkCase{"intent", true, "intent://scan/#Intent;scheme=zxing;end", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotionBanner, LogsALinkItWillNotOpen) {
  pictureDownloaded("javascript:alert(1)");
  start();
  h.stepSeconds(2.2);
  tapNode("white");
  EXPECT_TRUE(h.trace.contains("log", {{"level", "warning"}})) << h.trace.dump();
  EXPECT_TRUE(h.rec.urls->opened.empty());
}

TEST_F(PromotionBanner, OpensNothingWhileTheExitPanelIsShown) {
  pictureDownloaded();
  start();
  h.stepSeconds(2.2);
  pressBack();
  ASSERT_TRUE(settings().getBool("exitVisible"));
  tap({480, 450});
  EXPECT_TRUE(openedUrls().empty());
  pressBack();
  h.stepSeconds(0.2);
  tap({480, 450});
  EXPECT_EQ(openedUrls(), std::vector<std::string>{kLink});
}

TEST_F(PromotionBanner, ReadsWhetherThePictureIsReadyOnlyWhenBuilt) {
  settings().setString("BiggBannerlinkget0", kLink);
  start();
  // The download completes while the banner is open.
  settings().setBool("downloadBigBanner", true);
  h.stepSeconds(2.2);
  tapNode("white");
  EXPECT_TRUE(openedUrls().empty());
  tapNode("cross");
  EXPECT_EQ(storeTimes("BigBannerCross", true).size(), 1u);
}

TEST_F(PromotionBanner, ClosedBannerOpensNothing) {
  pictureDownloaded();
  start();
  closeBannerAt(2.2);
  h.stepSeconds(1.5);
  tap({480, 330});
  EXPECT_TRUE(openedUrls().empty());
}

}  // namespace
