// How often random actions pass the parental gate, measured with the seeded monkey
// (tests/e2e/monkey.h) and "parentalGate" stored true before the launch, on two screens: a stand
// that asks the gate again whenever it is closed, so that every action of a run goes to the gate
// (its back key reaches nobody: the stand has no exit menu), and the main menu, where the sound
// settings button, the privacy button and the rate-us store link ask it. Every run is checked
// as the monkey's runs are (no missing lookups, quit last, nothing outside the data directory;
// on the main menu also the touch lock free once the overlays and the gate are closed, and the
// menu playable after). The figures are measured, not asserted: the gates the monkey met, the
// answers it typed, the locks and the passes, printed and recorded as test properties
// (docs/grown-ups.md).
//   STABLESTYLE_MONKEY_SEEDS   seeds a screen (default 10)
//   STABLESTYLE_MONKEY_ACTIONS actions a run (default 300)
//   STABLESTYLE_MONKEY_FIRST   the first seed (default 1)

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "e2e/monkey.h"
#include "services/parental_gate.h"
#include "stage/layer.h"
#include "stage/scene.h"

namespace {

using stagetest::MonkeyRun;
using stagetest::MonkeyScreen;

int fromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// A screen that asks the gate whenever it is not shown; `withoutLock` clears the lock and the
// row of wrong answers before each asking, to count the passes of the keypad alone.
class GateStand : public stage::Layer {
 public:
  GateStand(stage::Stage& stage, bool withoutLock) : stage_(stage), withoutLock_(withoutLock) {}
  bool init() override {
    if (!stage::Layer::init()) return false;
    setName("GateStand");
    return true;
  }
  void update(float dt) override {
    stage::Layer::update(dt);
    stablestyle::ParentalGate* gate = stablestyle::ParentalGate::of(stage_);
    if (gate == nullptr || gate->isShown()) return;
    if (withoutLock_) {
      stage_.settings().setString("parentalGateUnlockTime", "");
      stage_.settings().setInt("parentalGateWrongAnswers", 0);
    }
    stablestyle::askGrownUp(stage_, [] {});
  }

 private:
  stage::Stage& stage_;
  bool withoutLock_;
};

MonkeyScreen gateStand(bool withoutLock) {
  return {withoutLock ? "gate_stand_unlocked" : "gate_stand",
          [withoutLock](stage::Stage& stage) {
            auto scene = stage::Scene::create();
            scene->addChild(stage::createNode<GateStand>(stage, withoutLock));
            return scene;
          },
          {},
          "",
          {},
          {"parentalGate"}};
}

// The main menu with the gate on; the buttons that leave it or quit are spared as in the
// monkey's own table, the privacy button not: with the gate on it asks first.
const MonkeyScreen& gatedMainMenu() {
  static const MonkeyScreen screen = {
      "main_menu_gated",
      [](stage::Stage& stage) { return stablestyle::makeSceneByName(stage, "main-menu"); },
      {"playBtn", "yes"},
      "wait 3.5\ntap @playBtn\nwait 2.5\n",
      {"scene", {{"name", "GamePlaySceneSelection"}}},
      {"parentalGate"}};
  return screen;
}

// What the gate's trace says, summed over runs.
struct GateCounts {
  int askings = 0;   // the panel came up (with a question or the lock)
  int attempts = 0;  // answers typed: two digits each
  int locks = 0;     // wrong answers that locked the gate
  int passes = 0;

  void add(const stagetest::TraceRecorder& trace) {
    bool up = false;
    for (const stagetest::TraceRecord& e : trace.named("gate")) {
      const std::string state = e.text("state");
      const bool byAnswer = e.text("by") == "answer";
      if ((state == "shown" || state == "locked") && !up) ++askings;
      if (state == "passed" || byAnswer) ++attempts;
      if (state == "locked" && byAnswer) ++locks;
      if (state == "passed") ++passes;
      up = state == "shown" || state == "locked";
    }
  }
  void print(const std::string& screen, int seeds, int actions, int first) const {
    std::cout << "gate monkey on " << screen << ": " << seeds << " seeds of " << actions
              << " actions from seed " << first << ": " << askings << " gates met, " << attempts
              << " answers typed, " << locks << " locks, " << passes << " passed ("
              << (askings > 0 ? 100.0 * passes / askings : 0.0) << " % of gates, "
              << (attempts > 0 ? 100.0 * passes / attempts : 0.0) << " % of answers)\n";
  }
  void record() const {
    ::testing::Test::RecordProperty("gate_askings", askings);
    ::testing::Test::RecordProperty("gate_attempts", attempts);
    ::testing::Test::RecordProperty("gate_locks", locks);
    ::testing::Test::RecordProperty("gate_passes", passes);
  }
};

struct MonkeyCounts {
  int seeds = fromEnvironment("STABLESTYLE_MONKEY_SEEDS", 10);
  int actions = fromEnvironment("STABLESTYLE_MONKEY_ACTIONS", 300);
  int first = fromEnvironment("STABLESTYLE_MONKEY_FIRST", 1);
};

// With the lock, the share of gates passed; without it, the passes of the keypad alone per
// answer typed.
void playAtTheStand(bool withoutLock) {
  const MonkeyCounts m;
  const MonkeyScreen stand = gateStand(withoutLock);
  GateCounts counts;
  for (int seed = m.first; seed < m.first + m.seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    MonkeyRun run(stand, static_cast<std::uint32_t>(seed));
    run.play(m.actions);
    run.checkTheRun();
    counts.add(run.trace());
  }
  EXPECT_GT(counts.askings, 0) << "the monkey met the gate";
  EXPECT_GT(counts.attempts, 0) << "and typed answers on it";
  counts.record();
  counts.print(stand.name, m.seeds, m.actions, m.first);
}

TEST(GateMonkey, AtAStandThatAsksAgainAndAgain) { playAtTheStand(false); }

TEST(GateMonkey, AtAStandWithoutTheLock) { playAtTheStand(true); }

TEST(GateMonkey, OnTheMainMenu) {
  const MonkeyCounts m;
  GateCounts counts;
  for (int seed = m.first; seed < m.first + m.seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    MonkeyRun run(gatedMainMenu(), static_cast<std::uint32_t>(seed));
    run.play(m.actions);
    run.checkTheRun();
    counts.add(run.trace());
    run.playCorrectly();
    run.checkTheRun();
  }
  counts.record();
  counts.print("the main menu", m.seeds, m.actions, m.first);
}

}  // namespace
