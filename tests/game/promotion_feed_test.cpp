// The promotion feed client against a real HTTP server on 127.0.0.1: what it stores, which
// pictures it downloads, and how a failed picture resets its own feed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "promotion/promotion.h"
#include "promotion/promotion_feed_names.h"
#include "support/http_test_server.h"
#include "support/net_stage.h"
#include "support/temp_dir.h"

namespace {

using namespace stablestyle;
using namespace stablestyle::feed_names;

// The lengths 8, 8 and 13 are spelled out because the literals hold zero bytes, and a string built
// from the bare literal would stop at the first one. With "rest" the body is 33 bytes, which the
// tests compare byte for byte with the stored file.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8) +
                         std::string("\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 13) + "rest";

// Builds a banner feed in which just the names vary. The pictures and links are absolute or fixed,
// so the server must already have its port when this is called.
std::string bannerFeed(const stagetest::HttpTestServer& s, const std::vector<std::string>& names) {
  std::string doc = "<ads><showAd>1</showAd>";
  for (const auto& n : names) doc += "<name>" + n + "</name>";
  // The second portrait and the second link are surplus on purpose: they let a test show that the
  // first of each is the one taken.
  doc += "<portrait>" + s.url("/p0.png") + "</portrait><portrait>" + s.url("/px.png") +
         "</portrait><landscape>" + s.url("/l0.png") + "</landscape><link>https://a.example/0" +
         "</link><link>https://a.example/1</link></ads>";
  return doc;
}

// The three counts are independent, so a feed can be uneven: 4, 2, 3 gives four names, two links
// and three pictures, with nothing to pair them but their position.
std::string moreAppsFeed(const stagetest::HttpTestServer& s, int names, int links, int images) {
  std::string doc = "<ads>";
  for (int i = 0; i < names; ++i) doc += "<name>app" + std::to_string(i) + "</name>";
  for (int i = 0; i < links; ++i) doc += "<link>https://m.example/" + std::to_string(i) + "</link>";
  for (int i = 0; i < images; ++i)
    doc += "<image>" + s.url("/t" + std::to_string(i) + ".png") + "</image>";
  return doc + "</ads>";
}

class PromotionFeed : public ::testing::Test {
 protected:
  // Gives each picture a whole answer by default. A test that needs a failing, cut or held picture
  // sets the same path again before asking for the feed. Thirteen tiles, /t0.png to /t12.png,
  // cover the longest feed used here.
  void SetUp() override {
    app.attach(net.stage());
    for (const char* p : {"/p0.png", "/px.png", "/l0.png"}) server.route(p, pictureRoute());
    for (int i = 0; i < 13; ++i) server.route("/t" + std::to_string(i) + ".png", pictureRoute());
  }

  static stagetest::HttpRoute pictureRoute() {
    stagetest::HttpRoute r;
    r.body = kPng;
    r.contentType = "image/png";
    return r;
  }
  stage::Settings& settings() { return net->settings(); }
  std::string file(const std::string& name) { return net->assets().writablePath() + name; }
  // Counts finished downloads since the fixture was built, failed ones included, so thresholds add
  // up across batches: a second banner batch after a first is waited for with 4, not 2.
  bool downloadsDone(std::size_t n) { return net.trace.count("download-done") >= n; }

  // The order of these three members matters. They are built from top to bottom, and app's
  // initializer calls server.url(), so the server must come first; destruction runs in reverse, so
  // app goes before the stage and the server it uses.
  stagetest::HttpTestServer server;
  stagetest::NetStage net;
  AppDelegate app{{}, server.url("")};  // owns the feed client, asking the test server
};

TEST_F(PromotionFeed, BannerFeedStoresFirstNamesAndLinkAndDownloadsBothPictures) {
  // Three names go with two pictures, so the third name has no place to go and must not be stored.
  server.route(kBannerFeedPath, stagetest::textRoute(bannerFeed(server, {"A", "B", "C"})));
  Promotion::instance()->callForLinks();
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(2); }));

  EXPECT_EQ(settings().getString("gameName0"), "A");
  EXPECT_EQ(settings().getString("gameName1"), "B");
  EXPECT_FALSE(settings().has("gameName2"));
  EXPECT_EQ(settings().getString(kBannerLinkKey), "https://a.example/0");
  EXPECT_EQ(settings().getString(bannerPathKey(0)), file("gameName0.jpg"));
  EXPECT_EQ(settings().getString(bannerPathKey(1)), file("gameName1.jpg"));
  // The landscape picture lands as gameName1.jpg with its bytes unchanged: the .jpg name is fixed
  // by the client and does not follow the served type.
  EXPECT_EQ(stagetest::readFile(file("gameName1.jpg")), kPng);
  EXPECT_EQ(server.requests("/px.png"), 0) << "only the first portrait is used";
  EXPECT_TRUE(settings().getBool(kBannerDoneKey));
  EXPECT_TRUE(settings().getBool(kLoadingImagesKey));
  EXPECT_TRUE(settings().getBool(kInternetOffKey));
  EXPECT_EQ(Promotion::instance()->finishedTasks(), 2);
  EXPECT_TRUE(net.trace.contains("http", {{"tag", "Get Response"}}));
  EXPECT_EQ(net->http().connectTimeout(), 4);
}

TEST_F(PromotionFeed, DoneFlagSkipsTheRequest) {
  server.route(kBannerFeedPath, stagetest::textRoute(bannerFeed(server, {"A", "B"})));
  settings().setBool(kBannerDoneKey, true);
  Promotion::instance()->callForLinks();
  // There is no event to wait for when nothing should happen, so a few frames are stepped to give
  // a wrong request the chance to show, both in the trace and at the server.
  net.stepFrames(5);
  EXPECT_EQ(server.totalRequests(), 0);
  EXPECT_EQ(net.trace.count("http"), 0u);
}

// The screen shows eleven tiles: the entries past them are dropped with one log line.
TEST_F(PromotionFeed, MoreAppsFeedStoresTheElevenEntriesTheScreenShows) {
  server.route(kMoreAppsFeedPath, stagetest::textRoute(moreAppsFeed(server, 13, 13, 13)));
  Promotion::instance()->callforMoreApps();
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(11); }));
  // The wait ends at the eleventh finished download. The extra frames let a twelfth, if one were
  // started, appear before the exact count of 11 is checked.
  net.stepFrames(10);

  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(settings().getString(moreAppNameKey(i)), "app" + std::to_string(i));
    EXPECT_EQ(settings().getString(moreAppLinkKey(i)), "https://m.example/" + std::to_string(i));
  }
  for (int i = 11; i < 13; ++i) {
    EXPECT_FALSE(settings().has(moreAppNameKey(i))) << i;
    EXPECT_FALSE(settings().has(moreAppLinkKey(i))) << i;
  }
  EXPECT_TRUE(net.trace.contains(
      "log", {{"text", "more-apps feed: 13 entries, the 2 past the first 11 dropped"}}));
  EXPECT_EQ(net.trace.count("download"), 11u);
  EXPECT_EQ(server.requests("/t11.png"), 0);
  EXPECT_EQ(settings().getString(moreAppPathKey(10)), file("moregameName10.jpg"));
  EXPECT_TRUE(std::filesystem::exists(file("moregameName10.jpg")));
  EXPECT_TRUE(settings().getBool(kMoreAppsDoneKey));
  // Each line is looked up on its own, so this checks that all five were logged but not their
  // order.
  for (const char* line : {"11.1", "11.2", "11.4", "11.3", "Set True"}) {
    EXPECT_TRUE(net.trace.contains("log", {{"text", line}})) << line;
  }
}

TEST_F(PromotionFeed, ShortMoreAppsFeedStoresWhatExistsAndSkipsTheRest) {
  // Each list is stored to its own length: with 4 names, 2 links and 3 pictures, name 3 exists
  // while link 2 and picture path 3 do not.
  server.route(kMoreAppsFeedPath, stagetest::textRoute(moreAppsFeed(server, 4, 2, 3)));
  Promotion::instance()->callforMoreApps();
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(3); }));

  EXPECT_EQ(settings().getString(moreAppNameKey(3)), "app3");
  EXPECT_EQ(settings().getString(moreAppLinkKey(1)), "https://m.example/1");
  EXPECT_FALSE(settings().has(moreAppLinkKey(2)));
  EXPECT_EQ(net.trace.count("download"), 3u);
  EXPECT_FALSE(settings().has(moreAppPathKey(3)));
}

TEST_F(PromotionFeed, ShortBannerFeedWithOneNameStoresOnlyIt) {
  // One name still brings two downloads, because the number of pictures does not depend on the
  // number of names.
  server.route(kBannerFeedPath, stagetest::textRoute(bannerFeed(server, {"Solo"})));
  Promotion::instance()->callForLinks();
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(2); }));
  EXPECT_EQ(settings().getString("gameName0"), "Solo");
  EXPECT_FALSE(settings().has("gameName1"));
}

TEST_F(PromotionFeed, FeedWithoutARequiredTagKeepsTheBodyAndStartsNoBatch) {
  // Name, portrait and landscape are present and just the link is missing, so the absent link
  // alone must hold back the names and the downloads.
  const std::string noLink = "<name>A</name><portrait>x</portrait><landscape>y</landscape>";
  server.route(kBannerFeedPath, stagetest::textRoute(noLink));
  Promotion::instance()->callForLinks();
  ASSERT_TRUE(net.stepUntil([&] { return net.trace.count("http-done") == 1; }));
  net.stepFrames(3);
  // The raw body is stored even though its values are not, so a stored response does not mean that
  // a batch was started.
  EXPECT_EQ(settings().getString(kBannerResponseKey), noLink);
  EXPECT_FALSE(settings().has("gameName0"));
  EXPECT_EQ(net.trace.count("download"), 0u);
  EXPECT_FALSE(settings().has(kLoadingImagesKey));
}

TEST_F(PromotionFeed, FailedRequestOrEmptyBodyChangesNothing) {
  // The 500 answer carries a complete feed, so its status is the one reason for not storing it.
  // The more-apps answer tests the other case, an empty body.
  server.route(kBannerFeedPath, stagetest::statusRoute(500, bannerFeed(server, {"A"})));
  server.route(kMoreAppsFeedPath, stagetest::textRoute(""));
  Promotion::instance()->callForLinks();
  Promotion::instance()->callforMoreApps();
  ASSERT_TRUE(net.stepUntil([&] { return net.trace.count("http-done") == 2; }));
  EXPECT_FALSE(settings().has(kBannerResponseKey));
  EXPECT_FALSE(settings().has(kMoreAppsResponseKey));
}

TEST_F(PromotionFeed, BodyIsUsedUpToItsFirstZeroByte) {
  std::string body = bannerFeed(server, {"A", "B"});
  // The zero byte goes in just before the first link. The text up to there still has names and
  // pictures, so the result must match a feed without a link: body kept up to the cut, no
  // download.
  const std::size_t cut = body.find("<link>");
  body.insert(cut, std::string(1, '\0'));
  server.route(kBannerFeedPath, stagetest::textRoute(body));
  Promotion::instance()->callForLinks();
  ASSERT_TRUE(net.stepUntil([&] { return net.trace.count("http-done") == 1; }));
  net.stepFrames(3);
  EXPECT_EQ(settings().getString(kBannerResponseKey), body.substr(0, cut));
  EXPECT_EQ(net.trace.count("download"), 0u) << "the link was behind the zero byte";
}

TEST_F(PromotionFeed, FailedBannerPictureResetsTheBannerFeedOnly) {
  // Replaces the good route from SetUp. The portrait still succeeds, which shows that one failed
  // picture out of two is enough to reset the feed.
  server.route("/l0.png", stagetest::statusRoute(404));
  server.route(kBannerFeedPath, stagetest::textRoute(bannerFeed(server, {"A", "B"})));
  Promotion::instance()->callForLinks();
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(2); }));
  net.stepFrames(3);

  EXPECT_EQ(settings().getString(kBannerResponseKey), kEmptyValue);
  EXPECT_FALSE(std::filesystem::exists(file("gameName1.jpg")));
  EXPECT_TRUE(net.trace.contains("log", {{"text", "Error !!"}}));
  EXPECT_FALSE(settings().has(kMoreAppsResponseKey));
  // A failed picture counts as a finished task too, so the total is 2 and not 1.
  EXPECT_EQ(Promotion::instance()->finishedTasks(), 2);
}

// A failed tile resets the more-apps feed whatever the count of finished tasks says: as the
// first finished task of the process and again as the fourth, the banner's keys untouched.
TEST_F(PromotionFeed, FailedTileResetsTheMoreAppsFeedWhateverTheCount) {
  server.route("/t0.png", stagetest::statusRoute(404));
  server.route(kMoreAppsFeedPath, stagetest::textRoute(moreAppsFeed(server, 1, 1, 1)));
  const std::string banner = bannerFeed(server, {"A", "B"});
  server.route(kBannerFeedPath, stagetest::textRoute(banner));

  Promotion::instance()->callforMoreApps();
  // Running total of finished tasks: the failed tile makes 1, the two banner pictures bring it to
  // 3, and the second failed tile makes 4. The waits below follow these sums.
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(1); }));
  EXPECT_EQ(settings().getString(kMoreAppsResponseKey), kEmptyValue);
  EXPECT_FALSE(settings().has(kBannerResponseKey));
  EXPECT_FALSE(settings().has(kBannerDoneKey));

  Promotion::instance()->callForLinks();
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(3); }));
  ASSERT_TRUE(settings().getBool(kBannerDoneKey));

  // This second call sends a request again because the failed batch did not leave the more-apps
  // done flag set.
  Promotion::instance()->callforMoreApps();
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(4); }));
  EXPECT_EQ(Promotion::instance()->finishedTasks(), 4);
  EXPECT_EQ(settings().getString(kMoreAppsResponseKey), kEmptyValue);
  // The default of true makes the check strict: it passes if false was really stored, and fails if
  // the key is merely absent.
  EXPECT_FALSE(settings().getBool(kMoreAppsDoneKey, true));
  EXPECT_EQ(settings().getString(kBannerResponseKey), banner);
  EXPECT_TRUE(settings().getBool(kBannerDoneKey));
  EXPECT_TRUE(net.trace.contains("log", {{"text", "Set True False 3"}}));
}

// A picture cut off halfway never lands under its name: the one downloaded before stays.
TEST_F(PromotionFeed, CutPictureLeavesTheEarlierOneInPlace) {
  server.route(kBannerFeedPath, stagetest::textRoute(bannerFeed(server, {"A", "B"})));
  Promotion::instance()->callForLinks();
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(2); }));
  ASSERT_EQ(stagetest::readFile(file("gameName1.jpg")), kPng);

  stagetest::HttpRoute cut = pictureRoute();
  // The new body differs from the picture already stored, so an overwrite would be noticed. It is
  // 33 + 65536 = 65569 bytes long, which puts the cut at 32784.
  cut.body = kPng + std::string(64 * 1024, 'x');
  cut.cutAfter = cut.body.size() / 2;
  server.route("/l0.png", cut);
  // With the flag still set from the first batch, the next call would be skipped and no download
  // would follow.
  settings().setBool(kBannerDoneKey, false);  // as at the next launch
  Promotion::instance()->callForLinks();
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(4); }));

  EXPECT_EQ(stagetest::readFile(file("gameName1.jpg")), kPng);
  EXPECT_EQ(settings().getString(kBannerResponseKey), kEmptyValue);
  // Lists the whole writable directory, so a leftover partial file under whatever name would show.
  // The list is sorted because directory iteration has no fixed order.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(net.writableDir())) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"gameName0.jpg", "gameName1.jpg"}));
}

TEST_F(PromotionFeed, EachBatchReportsToItsOwnFeedWhicheverStartedLast) {
  // Holding the tiles makes the batches overlap: more-apps starts first and ends last, the banner
  // starts last and ends first. A client that kept one shared "current feed" would credit the
  // tiles to the banner.
  stagetest::HttpRoute slowTile = pictureRoute();
  slowTile.held = true;
  for (int i = 0; i < 11; ++i) server.route("/t" + std::to_string(i) + ".png", slowTile);
  server.route(kMoreAppsFeedPath, stagetest::textRoute(moreAppsFeed(server, 11, 11, 11)));
  server.route(kBannerFeedPath, stagetest::textRoute(bannerFeed(server, {"A", "B"})));
  Promotion::instance()->callforMoreApps();
  // All eleven tiles must be under way before the banner is asked for, or the order of the two
  // batches would be left to chance.
  ASSERT_TRUE(net.stepUntil([&] { return net.trace.count("download") == 11; }));
  Promotion::instance()->callForLinks();
  // The tiles are still held, so these two finished downloads can be none but the banner's; the
  // more-apps flag must stay false until the other eleven are in, 13 in total.
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(2); }));
  EXPECT_TRUE(settings().getBool(kBannerDoneKey));
  EXPECT_FALSE(settings().getBool(kMoreAppsDoneKey));

  server.releaseHeld();
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(13); }));
  EXPECT_TRUE(settings().getBool(kMoreAppsDoneKey)) << "more-apps tasks reach the more-apps pair";
  EXPECT_EQ(Promotion::instance()->finishedTasks(), 13);
}

TEST_F(PromotionFeed, TwoRequestsInFlightEachStartTheirOwnBatch) {
  stagetest::HttpRoute feed = stagetest::textRoute(bannerFeed(server, {"A", "B"}));
  // Holding the answer keeps the done flag unset while the second call is made, so that call is
  // not skipped.
  feed.held = true;
  server.route(kBannerFeedPath, feed);
  Promotion::instance()->callForLinks();
  Promotion::instance()->callForLinks();
  // Both requests must have reached the server before the release, otherwise they might not
  // overlap. Two pictures for each answer then give four downloads, with no merging of equal ones.
  ASSERT_TRUE(server.waitForHeld(2));
  server.releaseHeld();
  ASSERT_TRUE(net.stepUntil([&] { return downloadsDone(4); }));
  EXPECT_EQ(server.requests(kBannerFeedPath), 2);
  EXPECT_EQ(net.trace.count("download"), 4u);
}

struct ExtractionCase {
  const char* what;
  std::string document;
  std::string tag;
  std::vector<std::string> values;
};

// The tag is matched as the start of a word, not as a whole element name. In the third case
// "<names>" opens a value for "name", which runs to the next "</name>" and so yields "<name>y";
// the inner name gives no value of its own. An empty element yields an empty string, while an
// unclosed one yields nothing.
TEST(PromotionGetData, CutsValuesOutByTagWord) {
  const std::vector<ExtractionCase> cases = {
      {"plain elements in order", "<a><name>x</name><name>y</name></a>", "name", {"x", "y"}},
      {"no such tag", "<a><b>x</b></a>", "name", {}},
      {"names wraps a name",
       "<name>x</name><names><name>y</name></names>",
       "name",
       {"x", "<name>y"}},
      {"attribute, empty, unclosed",
       "<link rel=\"a\">one</link><link></link><link>three",
       "link",
       {"one", ""}},
      {"opening tag without >", "<name>x</name><name", "name", {"x"}},
      {"entities kept verbatim", "<name> a &amp; b </name>", "name", {" a &amp; b "}},
  };
  for (const auto& c : cases) {
    // Each case works on its own modifiable copy, so the table keeps its text for the comparison
    // whatever the call does with its argument.
    std::string doc = c.document;
    EXPECT_EQ(Promotion::getData(doc, c.tag), c.values) << c.what;
  }
}

}  // namespace
