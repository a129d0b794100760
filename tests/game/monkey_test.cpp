// A seeded monkey over every screen: random taps, drags, back keys, trips to the background and
// pauses, as a child with the mouse would make them. Nothing may crash (CI runs this suite under
// AddressSanitizer and UndefinedBehaviorSanitizer too), the tree stays consistent after every
// frame, and afterwards a scripted correct play of the cleaning still finishes: the monkey left
// no lock held. The monkey never answers "yes" on the exit panel (quit's finality has tests of
// its own). STABLESTYLE_MONKEY_EVENTS sets the events a screen for a long run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "app/app_entry.h"
#include "app/level_up.h"
#include "support/cleaning_play.h"

namespace {

constexpr int kEventsPerScreen = 250;

int eventsPerScreen() {
  const char* asked = std::getenv("STABLESTYLE_MONKEY_EVENTS");
  const int events = asked != nullptr ? std::atoi(asked) : 0;
  return events > 0 ? events : kEventsPerScreen;
}

class Monkey {
 public:
  Monkey(stagetest::HeadlessStage& h, stablestyle::AppDelegate& app, unsigned seed)
      : h_(h), app_(app), random_(seed) {}

  void play(int events) {
    for (int i = 0; i < events && !h_->isEnded(); ++i) {
      const int what = below(20);
      if (what < 10) {
        tap(point());
      } else if (what < 14) {
        drag(point(), point(), 2 + below(20));
      } else if (what < 16) {
        h_->key(stage::KeyCode::back, true);
        h_->key(stage::KeyCode::back, false);
      } else if (what < 17) {
        app_.didEnterBackground(h_.stage());
        h_.stepFrames(1 + below(10));
        app_.willEnterForeground(h_.stage());
      } else {
        h_.stepSeconds(0.1 * (1 + below(30)));
      }
      h_.stepFrames(1 + below(8));
    }
  }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  stage::Vec2 point() {
    for (;;) {
      const stage::Vec2 p{static_cast<float>(below(960)), static_cast<float>(below(640))};
      if (!onYes(p)) return p;
    }
  }
  // On the exit panel's "yes" (the rate-us dialog has a "yes" of its own).
  bool onYes(stage::Vec2 p) {
    stage::Scene* scene = h_->runningScene();
    stage::Node* menu = scene != nullptr ? scene->findShallowest("exitMenu") : nullptr;
    stage::Node* yes = menu != nullptr ? menu->findShallowest("yes") : nullptr;
    return yes != nullptr && yes->parent() != nullptr &&
           yes->boundingBox().contains(yes->parent()->convertToNodeSpace(p));
  }
  void tap(stage::Vec2 p) {
    h_->touch(stage::TouchPhase::began, 0, p);
    h_.stepFrames(below(4));
    h_->touch(stage::TouchPhase::ended, 0, p);
  }
  void drag(stage::Vec2 from, stage::Vec2 to, int moves) {
    h_->touch(stage::TouchPhase::began, 0, from);
    for (int i = 1; i <= moves; ++i) {
      h_->touch(stage::TouchPhase::moved, 0, from + (to - from) * (static_cast<float>(i) / moves));
      h_.stepFrames(1);
    }
    h_->touch(below(10) == 0 ? stage::TouchPhase::cancelled : stage::TouchPhase::ended, 0, to);
  }

  stagetest::HeadlessStage& h_;
  stablestyle::AppDelegate& app_;
  std::mt19937 random_;
};

struct MonkeyRun {
  const char* screen;
  unsigned seed;
};

class MonkeyThenPlay : public stagetest::CleaningPlay,
                       public ::testing::WithParamInterface<MonkeyRun> {
 protected:
  // The monkey on the screen, then, once its scene changes have settled, the cleaning played
  // from its start to the level-up pop-up.
  void monkeyThenCleaning(const MonkeyRun& run, int events) {
    h->runWithScene(stablestyle::makeSceneByName(h.stage(), run.screen));
    Monkey(h, app, run.seed).play(events);
    ASSERT_FALSE(h->isEnded()) << "the monkey never says yes";
    h.stepSeconds(3.0);
    h->missing().clear();
    startPlaying();
    playUpTo(stagetest::CleaningStep::bee);
    drag("btn6", "bee");
    wait(7.0);
    EXPECT_NE(dynamic_cast<stablestyle::LevelUp*>(node("LevelUp")), nullptr)
        << "the cleaning played after the monkey on " << run.screen << " (seed " << run.seed
        << ") did not finish";
  }
};

TEST_P(MonkeyThenPlay, NothingBreaksAndTheCleaningStillFinishes) {
  monkeyThenCleaning(GetParam(), eventsPerScreen());
}

std::string nameOf(const ::testing::TestParamInfo<MonkeyRun>& info) {
  std::string name = std::string(info.param.screen) + "_" + std::to_string(info.param.seed);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, MonkeyThenPlay,
                         ::testing::Values(MonkeyRun{"splash", 1}, MonkeyRun{"main-menu", 2},
                                           MonkeyRun{"selection", 3}, MonkeyRun{"cleaning", 4},
                                           MonkeyRun{"spa", 5}, MonkeyRun{"makeup", 6},
                                           MonkeyRun{"dressup", 7}, MonkeyRun{"promotion-demo", 8}),
                         nameOf);

}  // namespace

namespace {

// The long run (not in the suite): every screen with seeds 1..STABLESTYLE_MONKEY_SEEDS (default
// 20), STABLESTYLE_MONKEY_EVENTS events each. A seed that fails joins the table above.
class MonkeySweep : public MonkeyThenPlay {};

TEST_F(MonkeySweep, DISABLED_EverySeedOfTheLongRun) {
  const char* asked = std::getenv("STABLESTYLE_MONKEY_SEEDS");
  const unsigned seeds = asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 20;
  for (const char* screen : {"splash", "main-menu", "selection", "cleaning", "spa", "makeup",
                             "dressup", "promotion-demo"}) {
    for (unsigned seed = 1; seed <= seeds; ++seed) {
      SCOPED_TRACE(std::string(screen) + " seed " + std::to_string(seed));
      stagetest::HeadlessStage fresh(stagetest::cleaningStageOptions());
      stablestyle::AppDelegate freshApp;
      freshApp.attach(fresh.stage());
      if (fresh->view() == nullptr) fresh->setView(std::make_unique<stage::View>("thisGame"));
      fresh->view()->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::exactFit);
      fresh->runWithScene(stablestyle::makeSceneByName(fresh.stage(), screen));
      Monkey(fresh, freshApp, seed).play(eventsPerScreen());
      EXPECT_FALSE(fresh->isEnded());
      if (fresh->isEnded() && std::getenv("MONKEY_DEBUG")) {
        const auto& ev = fresh.trace.events();
        for (std::size_t i = ev.size() > 25 ? ev.size() - 25 : 0; i < ev.size(); ++i) {
          std::fprintf(stderr, "%s\n", ev[i].toJsonLine().c_str());
        }
      }
      fresh->missing().clear();
    }
  }
}

}  // namespace
