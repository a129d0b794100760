// Two stages side by side, each with its own application: every screen reaches the promotion
// client and the host bridge of its own stage's application, so each stage's main menu makes
// its own host calls and feed requests, whichever application was made last.

#include <gtest/gtest.h>

#include <memory>

#include "app/app_delegate.h"
#include "app/scene_factories.h"
#include "stage/scene.h"
#include "support/promotion_screen.h"

namespace {

struct Side {
  stagetest::HeadlessStage h{stagetest::promotionStageOptions()};
  stablestyle::AppDelegate app;

  Side() {
    app.attach(h.stage());
    h->setView(std::make_unique<stage::View>("thisGame"));
    h->view()->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::exactFit);
  }
};

TEST(TwoApplications, EachStagesMainMenuMakesItsOwnHostCallsAndRequests) {
  Side first;
  Side second;  // made last: the process-wide names see this one
  for (Side* side : {&first, &second}) {
    side->h->runWithScene(stablestyle::makeMainMenuScene(side->h.stage()));
  }
  for (Side* side : {&first, &second}) side->h.stepFrames(2);
  for (Side* side : {&first, &second}) {
    SCOPED_TRACE(side == &first ? "first" : "second");
    EXPECT_EQ(side->h.trace.count("host"), 2u) << side->h.trace.dump();
    EXPECT_TRUE(side->h.trace.contains("host", {{"method", "showAd"}}));
    EXPECT_EQ(side->h.trace.count("http"), 1u) << "the more-apps feed request";
    EXPECT_EQ(side->h->application(), &side->app);
  }
}

// A stage and its application each forget the other when one of them goes first.
TEST(TwoApplications, AStageForgetsAnApplicationThatIsGone) {
  stagetest::HeadlessStage h;
  {
    stablestyle::AppDelegate app;
    app.attach(h.stage());
    EXPECT_EQ(h->application(), &app);
    EXPECT_EQ(app.boundStage(), &h.stage());
  }
  EXPECT_EQ(h->application(), nullptr);
  auto stage = std::make_unique<stagetest::HeadlessStage>();
  stablestyle::AppDelegate app;
  app.attach(stage->stage());
  stage.reset();
  EXPECT_EQ(app.boundStage(), nullptr);
}

}  // namespace
