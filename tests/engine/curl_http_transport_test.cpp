// The HTTP client on the curl transport against a real server on 127.0.0.1: bodies arrive
// whole and binary-safe, failures are reported as such, only http(s) is fetched, completions
// come on the main thread during a frame, and many requests run at once.

#include "curl/curl_http_transport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/http_test_server.h"
#include "support/net_stage.h"

namespace {

using stage::HttpResponse;
using stagetest::HttpRoute;
using stagetest::HttpTestServer;
using stagetest::NetStage;

// Every byte value, zero bytes among them.
std::string allBytes() {
  std::string bytes;
  for (int round = 0; round < 4; ++round) {
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  }
  return bytes;
}

// Waits, without stepping frames, until something was posted to `queue`; false after a
// generous bound.
bool waitForQueued(const stage::MainQueue& queue) {
  for (int i = 0; i < 30000 && queue.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return !queue.empty();
}

class CurlHttpTest : public ::testing::Test {
 protected:
  // Sends one GET through the client of `on` and steps frames until it completes.
  std::optional<HttpResponse> fetchOn(NetStage& on, const std::string& url,
                                      const std::string& tag = "t") {
    std::optional<HttpResponse> got;
    on->http().get(url, tag, [&](const HttpResponse& r) {
      handlerThreads.push_back(std::this_thread::get_id());
      got = r;
    });
    if (!on.stepUntil([&] { return got.has_value(); })) ADD_FAILURE() << "no completion";
    return got;
  }
  std::optional<HttpResponse> fetch(const std::string& url, const std::string& tag = "t") {
    return fetchOn(net, url, tag);
  }

  HttpTestServer server;
  NetStage net;
  std::vector<std::thread::id> handlerThreads;
};

TEST_F(CurlHttpTest, FeedArrivesWholeOnTheMainThreadDuringAFrame) {
  const std::string feed = "<name>Pony Salon</name><link>http://example.org/a</link>";
  server.route("/mobileGameAd.xml", stagetest::textRoute(feed));
  std::optional<HttpResponse> got;
  net->http().get(server.url("/mobileGameAd.xml"), "Get Response", [&](const HttpResponse& r) {
    handlerThreads.push_back(std::this_thread::get_id());
    got = r;
  });
  // The completion waits in the main-thread queue until a frame drains it.
  ASSERT_TRUE(waitForQueued(net->mainQueue()));
  EXPECT_FALSE(got.has_value());
  net.stepFrames(1);
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->succeeded);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, feed);
  EXPECT_EQ(got->tag, "Get Response");
  EXPECT_EQ(got->url, server.url("/mobileGameAd.xml"));
  EXPECT_EQ(handlerThreads, std::vector{std::this_thread::get_id()});
}

TEST_F(CurlHttpTest, BinaryBodyKeepsEveryByteIncludingZeros) {
  HttpRoute picture;
  picture.body = allBytes();
  server.route("/picture.jpg", picture);
  const auto got = fetch(server.url("/picture.jpg"));
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->succeeded);
  EXPECT_EQ(got->body.size(), picture.body.size());
  EXPECT_EQ(got->body, picture.body);
}

TEST_F(CurlHttpTest, FollowsAnHttpRedirect) {
  server.route("/moved", stagetest::redirectRoute(server.url("/feed")));
  server.route("/feed", stagetest::textRoute("<name>x</name>"));
  const auto got = fetch(server.url("/moved"));
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->succeeded);
  EXPECT_EQ(got->body, "<name>x</name>");
}

struct Failure {
  const char* what;
  const char* path;
  long status;           // expected; 0 when no response was complete
  const char* why = "";  // how the error text begins, where it matters
};

TEST_F(CurlHttpTest, FailuresAreReportedAsNotSucceeded) {
  stagetest::TempDir secrets;
  stagetest::writeFile(secrets.file("secret.txt"), "do not read");
  server.route("/missing", stagetest::statusRoute(404, "not here"));
  server.route("/broken", stagetest::statusRoute(500, "oops"));
  server.route("/to-file", stagetest::redirectRoute("file://" + secrets.file("secret.txt")));
  // curl would follow this one by default; only http and https may be followed.
  stagetest::RefusingPort closed;
  server.route("/to-ftp", stagetest::redirectRoute(
                              "ftp://127.0.0.1:" + std::to_string(closed.port()) + "/feed.xml"));
  HttpRoute cut;
  cut.body = std::string(4000, 'p');
  cut.cutAfter = 1000;
  server.route("/cut", cut);
  const Failure cases[] = {
      {"404", "/missing", 404},
      {"500", "/broken", 500},
      {"redirect to a file", "/to-file", 302, "Unsupported protocol"},
      {"redirect to ftp", "/to-ftp", 302, "Unsupported protocol"},
      {"closed halfway through the body", "/cut", 200},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = fetch(server.url(c.path));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded);
    EXPECT_EQ(got->status, c.status);
    EXPECT_FALSE(got->error.empty());
    EXPECT_EQ(got->error.rfind(c.why, 0), 0u) << got->error;
    EXPECT_EQ(got->body.find("do not read"), std::string::npos);
  }
}

struct Bound {
  const char* what;
  HttpRoute route;
  stage::curl::TransferLimits limits;
};

HttpRoute endlessRoute() {
  HttpRoute route = stagetest::textRoute(std::string(4096, 'x'));
  route.endless = true;
  return route;
}

HttpRoute dripRoute() {
  HttpRoute route = stagetest::textRoute(std::string(1000, 'd'));
  route.drip = std::chrono::milliseconds(50);
  return route;
}

HttpRoute silentRoute() {
  HttpRoute route = stagetest::textRoute("late");
  route.held = true;
  return route;
}

// A body over the size limit, announced or not, a server that drips or says nothing: each
// ends as a failed request with nothing of the body kept. The feed limits are the client's
// own; the time bounds are shortened here to keep the test quick.
TEST_F(CurlHttpTest, TransfersAreBoundedInSizeAndTime) {
  using stage::curl::kFeedLimits;
  const stage::curl::TransferLimits quick{kFeedLimits.maxBytes, 2, 200, 1};
  const Bound cases[] = {
      {"announced body one byte over the limit",
       stagetest::textRoute(std::string(kFeedLimits.maxBytes + 1, 'b')), kFeedLimits},
      {"body that never ends", endlessRoute(), kFeedLimits},
      {"a byte every 50 ms", dripRoute(), quick},
      {"no answer at all", silentRoute(), quick},
  };
  for (const Bound& c : cases) {
    SCOPED_TRACE(c.what);
    NetStage limited({.platformSetup = [&c](stage::Platform& p) {
      p.http = std::make_unique<stage::curl::CurlHttpTransport>(c.limits);
    }});
    server.route("/feed", c.route);
    const auto got = fetchOn(limited, server.url("/feed"));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded);
    EXPECT_FALSE(got->error.empty());
    if (!c.route.held && c.route.drip.count() == 0) {
      EXPECT_TRUE(got->body.empty()) << got->body.size() << " bytes kept";
      EXPECT_EQ(got->error, "larger than the limit of 262144 bytes");
    }
  }
  server.releaseHeld();
}

TEST_F(CurlHttpTest, BodyAtTheSizeLimitArrivesWhole) {
  const std::string feed(stage::curl::kFeedLimits.maxBytes, 'f');
  server.route("/feed", stagetest::textRoute(feed));
  const auto got = fetch(server.url("/feed"));
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->succeeded) << got->error;
  EXPECT_EQ(got->body.size(), feed.size());
}

TEST_F(CurlHttpTest, RefusedConnectionFailsWithoutStatus) {
  stagetest::RefusingPort closed;
  const auto got = fetch(closed.url("/mobileGameAd2.xml"));
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->succeeded);
  EXPECT_EQ(got->status, 0);
  EXPECT_FALSE(got->error.empty());
  EXPECT_EQ(handlerThreads, std::vector{std::this_thread::get_id()});
}

TEST_F(CurlHttpTest, OtherSchemesAreRefusedWithoutARequest) {
  stagetest::TempDir secrets;
  stagetest::writeFile(secrets.file("secret.txt"), "do not read");
  const std::string urls[] = {
      "file://" + secrets.file("secret.txt"),
      "javascript:alert(1)",
      "ftp://127.0.0.1:" + std::to_string(server.port()) + "/feed",
      "127.0.0.1:" + std::to_string(server.port()) + "/feed",
      "",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    const auto got = fetch(url);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded);
    EXPECT_TRUE(got->body.empty());
  }
  EXPECT_EQ(server.totalRequests(), 0);
  EXPECT_EQ(handlerThreads,
            std::vector<std::thread::id>(std::size(urls), std::this_thread::get_id()));
}

// The transport itself fetches nothing but http(s), whoever calls it.
TEST(CurlHttpTransport, RefusesFileAddressesOnItsOwn) {
  stagetest::TempDir secrets;
  stagetest::writeFile(secrets.file("secret.txt"), "do not read");
  std::optional<stage::HttpResult> got;
  {
    stage::curl::CurlHttpTransport transport;
    std::mutex mutex;
    std::condition_variable arrived;
    transport.get("file://" + secrets.file("secret.txt"), 5, [&](stage::HttpResult r) {
      std::lock_guard lock(mutex);
      got = std::move(r);
      arrived.notify_all();
    });
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, std::chrono::seconds(30), [&] { return got.has_value(); });
  }
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  EXPECT_TRUE(got->body.empty());
}

TEST_F(CurlHttpTest, ManyRequestsRunAtOnce) {
  constexpr int kHeld = 20;
  HttpRoute slow = stagetest::textRoute("slow");
  slow.held = true;
  server.route("/slow", slow);
  server.route("/quick", stagetest::textRoute("quick"));
  std::vector<std::string> done;
  for (int i = 0; i < kHeld; ++i) {
    net->http().get(server.url("/slow"), "slow" + std::to_string(i), [&](const HttpResponse& r) {
      handlerThreads.push_back(std::this_thread::get_id());
      if (r.succeeded && r.body == "slow") done.push_back(r.tag);
    });
  }
  // All of them are open at the server at the same time, and one more still gets through.
  ASSERT_TRUE(server.waitForHeld(kHeld));
  const auto quick = fetch(server.url("/quick"));
  ASSERT_TRUE(quick);
  EXPECT_TRUE(quick->succeeded);
  EXPECT_TRUE(done.empty());
  server.releaseHeld();
  ASSERT_TRUE(net.stepUntil([&] { return done.size() == kHeld; }));
  std::sort(done.begin(), done.end());
  std::vector<std::string> expected;
  for (int i = 0; i < kHeld; ++i) expected.push_back("slow" + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(done, expected);
  EXPECT_EQ(handlerThreads, std::vector<std::thread::id>(kHeld + 1, std::this_thread::get_id()));
}

// A stage destroyed with requests still open ends them and joins its worker; nothing runs
// after it is gone (the sanitizer runs hold this to account).
TEST(CurlHttpShutdown, StageDestroyedWithRequestsInFlight) {
  HttpTestServer server;
  HttpRoute held = stagetest::textRoute("late");
  held.held = true;
  server.route("/held", held);
  int handled = 0;
  {
    NetStage net;
    for (int i = 0; i < 3; ++i) {
      net->http().get(server.url("/held"), "t", [&](const HttpResponse&) { ++handled; });
    }
    ASSERT_TRUE(server.waitForHeld(3));
  }
  server.releaseHeld();
  EXPECT_EQ(handled, 0);
}

}  // namespace
