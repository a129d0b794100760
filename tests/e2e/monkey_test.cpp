// The seeded monkey over every screen (tests/e2e/monkey.h): each run starts the game on the
// screen, plays the monkey's actions with every frame validated, checks that nothing was looked
// up in vain, that `quit` was the last event and that nothing was written outside the data
// directory, then closes the overlays, checks that the touch lock is free and plays the screen
// correctly on a fresh screen of its kind. One more run of the first seed leaves the overlays as
// they are and plays the cleaning from its start on a fresh cleaning screen instead. Failing
// seeds found so far replay in their own table.
// A long run takes the counts from the environment (scripts/run-monkey.sh, docs/robustness.md):
//   STABLESTYLE_MONKEY_SEEDS   seeds a screen (default 5)
//   STABLESTYLE_MONKEY_ACTIONS actions a run (default 300)
//   STABLESTYLE_MONKEY_FIRST   the first seed (default 1)

#include "e2e/monkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "app/level_up.h"
#include "stage/layer.h"
#include "stage/scene.h"

namespace {

using stagetest::e2eScript;
using stagetest::MonkeyRun;
using stagetest::MonkeyScreen;

std::function<std::shared_ptr<stage::Scene>(stage::Stage&)> byName(const char* name) {
  return [name](stage::Stage& stage) { return stablestyle::makeSceneByName(stage, name); };
}

// The cleaning activity's reward pop-up over an empty layer.
std::shared_ptr<stage::Scene> levelUpScene(stage::Stage& stage) {
  auto scene = stage::Scene::create();
  auto below = stage::Layer::create();
  scene->addChild(below);
  if (auto levelUp = stablestyle::LevelUp::createLevelUp(stage, nullptr, below.get(), 1)) {
    below->addChild(levelUp, 5);
    levelUp->showLevel();
  }
  return scene;
}

stagetest::ExpectedEvent sceneNamed(const char* layer) { return {"scene", {{"name", layer}}}; }

// The buttons that leave a screen or quit the game: the monkey taps them only rarely.
const std::vector<std::string> kLeaving = {"homeButton", "nextButton", "home",    "replay",
                                           "next",       "playBtn",    "boards0", "boards1",
                                           "boards2",    "boards3",    "yes",     "privacybtn"};

constexpr const char* kBannerCross = "tap @BigBannerPromotion/BigBannerland/cross\n";

const std::vector<MonkeyScreen>& screens() {
  static const std::vector<MonkeyScreen> table = {
      {"splash", byName("splash"), kLeaving, "wait 4.5\n", sceneNamed("MainMenu")},
      {"main_menu", byName("main-menu"), kLeaving, "wait 3.5\ntap @playBtn\nwait 2.5\n",
       sceneNamed("GamePlaySceneSelection")},
      {"selection", byName("selection"), kLeaving,
       std::string("wait 3\n") + kBannerCross + "wait 2.2\ntap @boards0\nwait 2.5\n",
       sceneNamed("GamePlaySceneCleaning")},
      {"cleaning", byName("cleaning"), kLeaving, e2eScript("cleaning.script"),
       sceneNamed("GamePlaySceneSpa")},
      {"spa", byName("spa"), kLeaving, e2eScript("spa.script"), sceneNamed("GamePlaySceneMakeUp")},
      {"make_up", byName("make-up"), kLeaving, e2eScript("makeup.script"),
       sceneNamed("GamePlayScenceDressUp")},
      {"dress_up",
       byName("dress-up"),
       kLeaving,
       e2eScript("dressup.script"),
       {"capture", {{"ok", true}}}},
      {"level_up", levelUpScene, kLeaving, "wait 2\ntap @home\nwait 2\n",
       sceneNamed("GamePlaySceneSelection")},
      {"promotion", byName("promotion-demo"), kLeaving,
       std::string("wait 2.5\n") + kBannerCross +
           "wait 2.2\ntap @promotionButton\nwait 1.5\ntap @crossbtn\nwait 2.5\ntap @nextButton\n"
           "wait 1\n",
       sceneNamed("PromotionDemo")},
  };
  return table;
}

int fromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

const MonkeyScreen& screenNamed(const std::string& name) {
  for (const MonkeyScreen& s : screens()) {
    if (s.name == name) return s;
  }
  throw std::out_of_range(name);
}

class Monkey : public ::testing::TestWithParam<MonkeyScreen> {};

TEST_P(Monkey, PlaysTheScreenAndLeavesItPlayable) {
  const int seeds = fromEnvironment("STABLESTYLE_MONKEY_SEEDS", 5);
  const int actions = fromEnvironment("STABLESTYLE_MONKEY_ACTIONS", 300);
  const int first = fromEnvironment("STABLESTYLE_MONKEY_FIRST", 1);
  int events = 0, quits = 0;
  std::uint64_t frames = 0;
  for (int seed = first; seed < first + seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    MonkeyRun run(GetParam(), static_cast<std::uint32_t>(seed));
    run.play(actions);
    run.checkTheRun();
    run.playCorrectly();
    run.checkTheRun();
    events += run.actionsRun;
    frames += run.frames();
    quits += run.quit();
  }
  {
    SCOPED_TRACE("seed " + std::to_string(first) + ", then the cleaning");
    MonkeyRun run(GetParam(), static_cast<std::uint32_t>(first));
    run.play(actions);
    run.checkTheRun();
    run.playNext(screenNamed("cleaning"));
    run.checkTheRun();
  }
  RecordProperty("monkey_actions", events);
  std::cout << GetParam().name << ": " << seeds << " seeds, " << events << " actions, " << frames
            << " frames, " << quits << " quit\n";
}

INSTANTIATE_TEST_SUITE_P(Screens, Monkey, ::testing::ValuesIn(screens()),
                         [](const auto& info) { return std::string(info.param.name); });

// Monkey runs that found a fault, kept as the scripts they played (tests/e2e/monkey-found),
// so that they replay the same actions whatever the monkey's weights become.
struct FoundRun {
  const char* script;  // SCREEN-SEED
  const char* screen;
  const char* found;
};

void PrintTo(const FoundRun& row, std::ostream* out) { *out << row.script; }

const FoundRun kFoundRuns[] = {
    {"make_up-1", "make_up", "ten events after quit: the touch that quit went on to the screen"},
    {"main_menu-20", "main_menu", "effects played by the touch whose yes quit"},
    {"selection-20", "selection", "effects stopped and a log line by the touch that quit"},
    {"selection-15", "selection", "the release of the tap that quit traced after quit"},
};

class MonkeyFound : public ::testing::TestWithParam<FoundRun> {};

TEST_P(MonkeyFound, ReplaysWithoutTheFault) {
  const FoundRun& row = GetParam();
  SCOPED_TRACE(row.found);
  const std::string script = e2eScript(std::string("monkey-found/") + row.script + ".script");
  ASSERT_FALSE(script.empty());
  const std::string seed = std::string(row.script).substr(std::string(row.script).rfind('-') + 1);
  MonkeyRun run(screenNamed(row.screen), static_cast<std::uint32_t>(std::stoul(seed)));
  run.replay(script);
  run.checkTheRun();
  run.playCorrectly();
  run.checkTheRun();
}

INSTANTIATE_TEST_SUITE_P(Runs, MonkeyFound, ::testing::ValuesIn(kFoundRuns), [](const auto& info) {
  std::string name = info.param.script;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
});

// The same seed gives the same trace, log lines aside (they name the temporary directories).
TEST(MonkeyReplay, TheSameSeedGivesTheSameTrace) {
  auto touchesAndScenes = [](const stagetest::TraceRecorder& trace) {
    std::vector<std::string> out;
    for (const stagetest::TraceRecord& e : trace.events()) {
      if (e.ev != "log") out.push_back(std::to_string(e.frame) + " " + e.ev + " " + e.fieldsText());
    }
    return out;
  };
  // One application lives at a time: the runs follow one another.
  auto playOnce = [&] {
    MonkeyRun run(screenNamed("cleaning"), 11);
    run.play(120);
    return std::make_pair(run.script(), touchesAndScenes(run.trace()));
  };
  const auto first = playOnce();
  const auto second = playOnce();
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

}  // namespace
