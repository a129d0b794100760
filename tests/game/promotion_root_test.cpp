// The host bridge: which static methods of the host activity it calls, with what.

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "build_settings.h"
#include "promotion/root.h"
#include "support/headless_stage.h"

namespace {

// Attaches the app to a headless stage whose recording host answers with a fixed string, drives
// the bridge singleton and then compares the recorded calls, in order, with a table.
TEST(PromotionRoot, AsksForTheDeviceIdOnceAndCallsTheAdMethodsOfTheHostClass) {
  stagetest::HeadlessStage h;
  // Set before the app is attached, so the answer is ready whenever the id is first asked for.
  h.rec.host->stringAnswer = "device-42";
  stablestyle::AppDelegate app;
  app.attach(h.stage());
  stablestyle::Root* root = stablestyle::Root::getInstance();
  EXPECT_EQ(stablestyle::Root::getInstance(), root);
  EXPECT_EQ(root->getDeviceId(), "device-42");
  root->loadAds(2);
  root->showAds(2);
  root->hideAds(1);

  struct Expected {
    const char* method;
    int arg;
  };
  const Expected expected[] = {{"getUniqueID", 0}, {"loadAd", 2}, {"showAd", 2}, {"hideAd", 1}};
  // Guards the indexing below, and fails if the id was requested a second time.
  ASSERT_EQ(h.rec.host->calls.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(h.rec.host->calls[i].className, stablestyle::build::hostActivityClass());
    EXPECT_EQ(h.rec.host->calls[i].method, expected[i].method);
    EXPECT_EQ(h.rec.host->calls[i].arg, expected[i].arg);
  }
}

}  // namespace
