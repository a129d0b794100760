// The promotion test screen moving on to a new one, as an activity's next button does: the new
// screen carries fresh overlays, and the old one's listeners are gone.

#include "promotion/big_banner_promotion.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/promotion_screen.h"

namespace {

using stagetest::PromotionScreen;

class PromotionDemoScreen : public PromotionScreen {};

TEST_F(PromotionDemoScreen, NextIsIgnoredWhileTheBannerIsOpen) {
  start();
  h.stepSeconds(1.0);
  tapNode("nextButton");
  h.stepSeconds(1.0);
  EXPECT_EQ(node("PromotionDemo"), demo);
  EXPECT_TRUE(settings().getBool("touchState", false));
}

TEST_F(PromotionDemoScreen, MovesOnToAScreenWhoseBannerShowsAPictureThatArrivedMeanwhile) {
  start();
  // The banner pictures arrive while the first screen is open.
  settings().setBool("downloadBigBanner", true);
  settings().setString("ImagePathgameName1.png",
                       downloadedPicture("promotion/bigBannerDefault.png", "gameName1.jpg"));
  closeBannerAt(2.2);
  h.stepSeconds(4.5 - h->time());
  tapNode("nextButton");
  EXPECT_EQ(storeTimes("touchState", false), std::vector<double>{4.5}) << "locked to move on";
  h.stepSeconds(1.0);

  auto* second = dynamic_cast<stablestyle::PromotionDemo*>(node("PromotionDemo"));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, demo);
  EXPECT_TRUE(second->isBusy());
  EXPECT_TRUE(settings().getBool("touchState", false)) << "the new exit menu released it";
  auto* picture = dynamic_cast<stage::Sprite*>(node("white"));
  EXPECT_EQ(picture->texture()->path(), settings().getString("ImagePathgameName1.png"));
  EXPECT_EQ(storeTimes("BigBannerCross", false).size(), 2u);

  // Only the new exit menu hears the back key.
  pressBack();
  EXPECT_EQ(storeTimes("exitVisible", true).size(), 1u);
}

TEST_F(PromotionDemoScreen, KeepsTheBannersOwnPictureWhileTheDownloadedOneIsNotThere) {
  settings().setBool("downloadBigBanner", true);
  settings().setString("ImagePathgameName1.png", h->assets().writablePath() + "gameName1.jpg");
  settings().setString("BiggBannerlinkget0", "https://play.example.org/app");
  start();
  auto* picture = dynamic_cast<stage::Sprite*>(node("white"));
  EXPECT_EQ(picture->texture()->name(), "promotion/bigBannerDefault.png");
  h.stepSeconds(2.2);
  tapNode("white");
  EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://play.example.org/app"});
}

}  // namespace
