// The activity frame as the cleaning scene has it: entry with its overlays, the banner and
// more-apps gates, the touch-downs that are not taken, and leaving by home and next.

#include <gtest/gtest.h>

#include "app/scene_factories.h"
#include "stage/event_dispatcher.h"
#include "stage/scene.h"
#include "support/cleaning_play.h"

namespace {

using stagetest::CleaningPlay;

class CleaningFrame : public CleaningPlay {
 protected:
  // The pot's rest position once the items have come in, and a point far from its place.
  static constexpr stage::Vec2 kPotHome{250, 80};
  static constexpr stage::Vec2 kAway{620, 150};
};

TEST_F(CleaningFrame, EntryAddsTheOverlaysAndBuildsTheButtons) {
  start();
  for (const char* name : {"BigBannerPromotion", "exitMenu", "loadAd", "homeButton", "nextButton",
                           "soundButton", "touchSparkle", "finishBurst"}) {
    EXPECT_NE(node(name), nullptr) << name;
  }
  EXPECT_EQ(node("cameraButton"), nullptr);
  EXPECT_EQ(positionOf("homeButton"), (stage::Vec2{120, 30}));
  EXPECT_EQ(positionOf("nextButton"), (stage::Vec2{880, 30}));
  EXPECT_EQ(sceneNames(), std::vector<std::string>{"GamePlaySceneCleaning"});
  EXPECT_TRUE(layer->isBusy());
}

// The gate looks at "BigBannerCross" on entry and then every 2 s: closed at 5 s, the play
// starts at the 6 s check. The items come in 1 s later and the pot answers 1 s after that.
TEST_F(CleaningFrame, ClosingTheBannerAtFiveSecondsStartsThePlayAtSix) {
  start();
  waitUntil(5.0);
  h->settings().setBool("BigBannerCross", true);
  waitUntil(6.0 - kFrame);
  EXPECT_TRUE(layer->isBusy());
  waitUntil(6.0);
  EXPECT_FALSE(layer->isBusy());

  const stage::Vec2 offStage = positionOf("item0");
  waitUntil(7.0 - kFrame);
  EXPECT_EQ(positionOf("item0"), offStage) << "the items come in at 7 s";
  waitUntil(8.0 - kFrame);
  EXPECT_EQ(positionOf("item0"), kPotHome);

  down(kPotHome);  // not armed yet: taken, but nothing follows the finger
  move(kAway);
  up();
  EXPECT_EQ(positionOf("item0"), kPotHome);
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 0u);

  waitUntil(8.0);
  down(kPotHome);
  move(kAway);
  EXPECT_EQ(positionOf("item0"), kAway);
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 1u);
}

TEST_F(CleaningFrame, NothingStartsWhileTheBannerStaysOpen) {
  start();
  const stage::Vec2 offStage = positionOf("item0");
  waitUntil(30.0);
  EXPECT_TRUE(layer->isBusy());
  EXPECT_EQ(positionOf("item0"), offStage);
}

// A tap on the promotion button opens the more-apps screen and locks the play until the
// screen reports that it was closed, at the next 2 s check.
TEST_F(CleaningFrame, ThePromotionButtonLocksThePlayUntilTheMoreAppsScreenIsClosed) {
  startPlaying();
  const double tapped = h->time();
  tapNode("apppromotionbtn");
  EXPECT_NE(node("GamePlay"), nullptr);
  EXPECT_FALSE(h->settings().getBool("MoreAppClick", true));
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 1u);
  EXPECT_TRUE(layer->isBusy());

  waitUntil(tapped + 3.0);
  h->settings().setBool("MoreAppClick", true);
  waitUntil(tapped + 4.0 - kFrame);
  EXPECT_TRUE(layer->isBusy());
  down(kPotHome);
  move(kAway);
  up();
  EXPECT_EQ(positionOf("item0"), kPotHome) << "ignored while the screen is open";

  waitUntil(tapped + 4.0);
  EXPECT_FALSE(layer->isBusy());
  down(kPotHome);
  move(kAway);
  EXPECT_EQ(positionOf("item0"), kAway);
}

// A touch-down that the scene does not take goes on to the banner below (which plays its
// selection sound) and brings no moves, even when the scene would take touches by the time the
// finger moves.
TEST_F(CleaningFrame, AnIgnoredTouchIsNotFollowedByItsMoves) {
  startPlaying();
  struct Case {
    const char* why;
    void (*ignore)(CleaningPlay&);   // makes the scene ignore the next touch-down
    void (*release)(CleaningPlay&);  // lets it take touches again
  };
  const Case cases[] = {
      {"touch locked", [](CleaningPlay& t) { t.h->settings().setBool("touchState", false); },
       [](CleaningPlay& t) { t.h->settings().setBool("touchState", true); }},
      {"busy: the pot is flying home",
       [](CleaningPlay& t) {
         t.down(CleaningFrame::kPotHome);
         t.move(CleaningFrame::kAway);
         t.up();
         t.wait(0.2);
       },
       [](CleaningPlay& t) { t.wait(0.4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    h.trace.clear();
    c.ignore(*this);
    const std::size_t picks = effectCount("sounds/selection.mp3");
    down(kPotHome);
    c.release(*this);
    ASSERT_FALSE(layer->isBusy());
    move(kAway);
    move(kAway + stage::Vec2{10, 10});
    up();
    EXPECT_EQ(positionOf("item0"), kPotHome);
    EXPECT_EQ(effectCount("sounds/selection.mp3"), picks + 1) << "the banner's, not a pick";
    wait(1.0);
  }
}

// The listeners that making a scene of `factory` registers (they die with the scene).
std::size_t listenersMadeBy(stage::EventDispatcher& dispatcher,
                            std::shared_ptr<stage::Scene> (*factory)(stage::Stage&),
                            stage::Stage& stage) {
  const std::size_t before = dispatcher.listenerCount();
  std::shared_ptr<stage::Scene> scene = factory(stage);
  return dispatcher.listenerCount() - before;
}

// Home and next lock touch, stop the sounds, drop every listener and switch through the fade;
// the rest of the same touch-down still runs (here the pot is picked up under the button).
TEST_F(CleaningFrame, HomeAndNextLockTouchAndSwitchThroughTheFade) {
  struct Case {
    const char* button;
    const char* leadsTo;
    std::shared_ptr<stage::Scene> (*factory)(stage::Stage&);
  };
  for (const Case c :
       {Case{"homeButton", "GamePlaySceneSelection", &stablestyle::makeSelectionScene},
        Case{"nextButton", "GamePlaySceneSpa", &stablestyle::makeSpaScene}}) {
    SCOPED_TRACE(c.button);
    const std::size_t newListeners = listenersMadeBy(h->dispatcher(), c.factory, h.stage());
    h.trace.clear();
    startPlaying();
    node(c.button)->setPosition(kPotHome);
    down(kPotHome);
    EXPECT_FALSE(h->settings().getBool("touchState", true));
    EXPECT_EQ(h.trace.count("effects-stopped"), 1u);
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 2u) << "the button's and the pot's";
    EXPECT_EQ(h->dispatcher().listenerCount(), newListeners) << "only the new scene's";
    move(kAway);
    EXPECT_EQ(positionOf("item0"), kPotHome) << "its listener is gone";
    up();

    h.stepFrames(1);
    EXPECT_TRUE(h->isInTransition());
    EXPECT_EQ(sceneNames().back(), c.leadsTo);
    wait(0.5);
    EXPECT_FALSE(h->isInTransition());
    ASSERT_NE(node(c.leadsTo), nullptr);
    EXPECT_EQ(node("GamePlaySceneCleaning"), nullptr);
    EXPECT_EQ(h->settings().getBool("touchState", true), node("exitMenu") != nullptr)
        << "the new screen's exit menu releases it";
    layer = nullptr;
  }
}

}  // namespace
