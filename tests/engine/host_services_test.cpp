// URL opening and host calls reach their ports and are traced.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/headless_stage.h"

namespace {

// Runs one address and two host calls through the stage, then checks each result twice: in the
// recording ports under h.rec, and in the trace the stage wrote along the way.
TEST(HostServices, UrlsAndHostCallsReachThePortsAndTheTrace) {
  stagetest::HeadlessStage h;
  // The recording host gives this as its answer to string calls, so getting it back below shows
  // that the stage passes the port's answer through.
  h.rec.host->stringAnswer = "device-42";
  EXPECT_TRUE(h->urls().open("market://details?id=org.stablestyle"));
  h->host().callVoidInt("org/stablestyle/app/AppActivity", "showAd", 2);
  EXPECT_EQ(h->host().callString("org/stablestyle/app/AppActivity", "getUniqueID"), "device-42");

  EXPECT_EQ(h.rec.urls->opened, std::vector<std::string>{"market://details?id=org.stablestyle"});
  ASSERT_EQ(h.rec.host->calls.size(), 2u);
  EXPECT_EQ(h.rec.host->calls[0].className, "org/stablestyle/app/AppActivity");
  EXPECT_EQ(h.rec.host->calls[0].method, "showAd");
  EXPECT_EQ(h.rec.host->calls[0].arg, 2);
  EXPECT_EQ(h.rec.host->calls[1].method, "getUniqueID");
  // Both kinds of host call share the event name "host"; the method field tells them apart.
  EXPECT_EQ(h.trace.names(), (std::vector<std::string>{"url", "host", "host"}));
  EXPECT_TRUE(h.trace.contains("url", {{"url", "market://details?id=org.stablestyle"}}));
  EXPECT_TRUE(h.trace.contains("host", {{"method", "showAd"}, {"arg", 2}}));
  EXPECT_TRUE(h.trace.contains("host", {{"method", "getUniqueID"}, {"arg", nullptr}}));
}

// A guard holds an address back until it makes the opening call; nothing reaches the opener or
// the trace before, and a guard that never calls opens nothing.
TEST(HostServices, AGuardDecidesWhenAnAddressReachesTheOpener) {
  stagetest::HeadlessStage h;
  std::vector<std::function<void()>> held;
  h->urls().setGuard(
      [&held](const std::string&, std::function<void()> open) { held.push_back(std::move(open)); });
  // False because the guard returned without running the opening call; the last open is true
  // because its guard runs it before returning.
  EXPECT_FALSE(h->urls().open("https://example.org/a"));
  EXPECT_FALSE(h->urls().open("https://example.org/b"));
  EXPECT_TRUE(h.rec.urls->opened.empty());
  EXPECT_EQ(h.trace.count("url"), 0u);
  ASSERT_EQ(held.size(), 2u);
  // Each held call carries its own address, so running the second opens b while a stays unopened.
  held[1]();
  EXPECT_EQ(h.rec.urls->opened, std::vector<std::string>{"https://example.org/b"});
  EXPECT_EQ(h.trace.count("url"), 1u);
  h->urls().setGuard([](const std::string&, std::function<void()> open) { open(); });
  EXPECT_TRUE(h->urls().open("https://example.org/c"));
  EXPECT_EQ(h.rec.urls->opened.back(), "https://example.org/c");
}

}  // namespace
