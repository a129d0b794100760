// The more-apps screen opened from the promotion test screen: its tiles, its two pages, its
// links and its cross.

#include <cstdio>

#include "promotion/game_play.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/promotion_screen.h"

namespace {

using stagetest::PromotionScreen;

std::string linkOf(int i) { return "https://play.example.org/apps/tile" + std::to_string(i); }

class PromotionMoreApps : public PromotionScreen {
 protected:
  // The screen with its banner closed once the overlay has gone, the more-apps screen opened
  // at 4.5 s (after the check at 4 s).
  void open() {
    start();
    closeBannerAt(2.2);
    h.stepSeconds(4.5 - h->time());
    ASSERT_FALSE(demo->isBusy());
    tapNode("promotionButton");
    h.stepSeconds(0.5);
  }
  // Pictures and links of an earlier more-apps batch; `links` of them stored.
  void picturesDownloaded(int links) {
    settings().setBool("downloadmoreapps", true);
    for (int i = 0; i < 11; ++i) {
      settings().setString(
          "ImagePathmoregameName" + std::to_string(i) + ".jpg",
          downloadedPicture("promotion/moreAppsTile" + std::to_string((i + 1) % 4) + ".png",
                            "moregameName" + std::to_string(i) + ".jpg"));
      if (i < links) settings().setString("moregamelinkget" + std::to_string(i), linkOf(i));
    }
  }
  stablestyle::GamePlay* screen() { return dynamic_cast<stablestyle::GamePlay*>(node("GamePlay")); }
  std::vector<bool> tilesVisible() {
    std::vector<bool> out;
    for (int i = 0; i < 11; ++i) out.push_back(node("exitAd_" + std::to_string(i))->isVisible());
    return out;
  }
};

const std::vector<bool> kFirstPage = {true,  true,  true,  true,  true, true,
                                      false, false, false, false, false};
const std::vector<bool> kSecondPage = {false, false, false, false, false, false,
                                       true,  true,  true,  true,  true};

TEST_F(PromotionMoreApps, OpensOverTheScreenLockingItWithTheBannerAdHidden) {
  open();
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(screen()->parent(), demo);
  EXPECT_EQ(screen()->localZOrder(), 31);
  EXPECT_TRUE(demo->isBusy());
  EXPECT_FALSE(settings().getBool("MoreAppClick", true));
  EXPECT_TRUE(settings().getBool("hidetestbaanner"));
  EXPECT_EQ(hostCalls().back(), "hideAd(1)");
  EXPECT_EQ(h.trace.count("http"), 2u) << "the banner's and the more-apps screen's feeds";
  EXPECT_TRUE(logged("11.1"));
  EXPECT_FALSE(screen()->arePicturesReady());
}

TEST_F(PromotionMoreApps, NextAndBackSwitchBetweenTheTwoPages) {
  open();
  EXPECT_EQ(tilesVisible(), kFirstPage);
  EXPECT_TRUE(node("nextbtn")->isVisible());
  EXPECT_FALSE(node("backbtn")->isVisible());
  for (int round = 0; round < 2; ++round) {
    tapNode("nextbtn");
    h.stepSeconds(1.0);
    EXPECT_EQ(tilesVisible(), kSecondPage) << round;
    EXPECT_FALSE(node("nextbtn")->isVisible());
    tapNode("backbtn");
    h.stepSeconds(1.0);
    EXPECT_EQ(tilesVisible(), kFirstPage) << round;
    EXPECT_FALSE(node("backbtn")->isVisible());
  }
}

TEST_F(PromotionMoreApps, DownloadedTilesShowTheirPicturesAndOpenTheirLinks) {
  picturesDownloaded(11);
  open();
  ASSERT_TRUE(screen()->arePicturesReady());
  for (int i = 0; i < 11; ++i) {
    auto* tile = dynamic_cast<stage::Sprite*>(node("exitAd_" + std::to_string(i)));
    EXPECT_EQ(tile->texture()->path(),
              settings().getString("ImagePathmoregameName" + std::to_string(i) + ".jpg"));
  }
  tapNode("exitAd_4");
  tapNode("nextbtn");
  h.stepSeconds(1.0);
  tapNode("exitAd_10");
  EXPECT_EQ(openedUrls(), (std::vector<std::string>{linkOf(4), linkOf(10)}));
}

// The pack keeps buttons and tiles apart. Brought together, one tap runs every test in turn:
// "nextScreen" shows the second page at once, so the tile under the button that it brought
// in is tested after it and opens.
// The button's test and the tiles' tests each run in turn: the next button turns the page, then
// the tiles are tested on the new page, where a tile that is only starting to grow (scale 0)
// holds no point, not even its own centre; once grown, the same point opens it.
TEST_F(PromotionMoreApps, ATapOnAButtonAndATileRunsBothInTurn) {
  picturesDownloaded(11);
  open();
  const stage::Vec2 place = node("exitAd_6")->position();
  node("nextbtn")->setPosition(place);
  const stage::Vec2 point = centreOf("nextbtn");
  tap(point);
  EXPECT_TRUE(openedUrls().empty()) << "tile 6 had not grown yet";
  h.stepSeconds(1.0);
  EXPECT_EQ(tilesVisible(), kSecondPage);
  tap(point);
  EXPECT_EQ(openedUrls(), std::vector<std::string>{linkOf(6)});
}

TEST_F(PromotionMoreApps, ATileWhosePictureIsNotThereKeepsItsOwnAndStillOpensItsLink) {
  picturesDownloaded(11);
  std::remove(settings().getString("ImagePathmoregameName3.jpg").c_str());
  open();
  auto* tile = dynamic_cast<stage::Sprite*>(node("exitAd_3"));
  EXPECT_EQ(tile->texture()->name(), "promotion/moreAppsTile3.png");
  tapNode("exitAd_3");
  EXPECT_EQ(openedUrls(), std::vector<std::string>{linkOf(3)});
}

TEST_F(PromotionMoreApps, TilesBeyondTheStoredLinksOpenNothing) {
  picturesDownloaded(7);
  settings().setString("moregamelinkget8", "file:///data/local/tmp/evil.apk");
  open();
  tapNode("nextbtn");
  h.stepSeconds(1.0);
  for (const char* tile : {"exitAd_6", "exitAd_7", "exitAd_8", "exitAd_9"}) tapNode(tile);
  EXPECT_EQ(openedUrls(), std::vector<std::string>{linkOf(6)});
}

TEST_F(PromotionMoreApps, TilesStayInertWithoutPicturesEvenIfTheyArriveMeanwhile) {
  for (int i = 0; i < 11; ++i)
    settings().setString("moregamelinkget" + std::to_string(i), linkOf(i));
  open();
  settings().setBool("downloadmoreapps", true);
  auto* tile = dynamic_cast<stage::Sprite*>(node("exitAd_0"));
  EXPECT_EQ(tile->texture()->name(), "promotion/moreAppsTile0.png");
  tapNode("exitAd_0");
  tapNode("exitAd_5");
  EXPECT_TRUE(openedUrls().empty());
}

TEST_F(PromotionMoreApps, CrossClosesItAndTheScreenUnlocksAtItsNextCheck) {
  open();  // opened at 4.5 s: checks at 4.5, 6.5, 8.5 s
  settings().setBool("touchState", false);
  h.stepSeconds(5.5 - h->time());
  const double tapped = std::round(h->time() * 100) / 100;
  tapNode("crossbtn");
  EXPECT_EQ(storeTimes("MoreAppClick", true), std::vector<double>{tapped});
  EXPECT_EQ(storeTimes("hidetestbaanner", false), std::vector<double>{tapped});
  const std::vector<std::string> calls = hostCalls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"hideAd(1)", "loadAd(1)", "showAd(1)"}));
  h.stepSeconds(0.4);
  EXPECT_FALSE(settings().getBool("touchState"));
  h.stepSeconds(0.2);
  EXPECT_TRUE(settings().getBool("touchState"));
  EXPECT_TRUE(demo->isBusy());
  h.stepSeconds(6.6 - h->time());
  EXPECT_FALSE(demo->isBusy());
  // "Empty" took every button and tile out of sight and reach.
  for (const char* name : {"crossbtn", "nextbtn", "backbtn", "exitAd_0", "exitAd_6"}) {
    EXPECT_FALSE(node(name)->isVisible()) << name;
  }
  tap({480, 400});
  EXPECT_EQ(storeTimes("MoreAppClick", true).size(), 1u);
}

}  // namespace
