// The whole game from launch on the real `stablestyle` binary: tests/e2e/whole_game.script up
// to the activity selection, then one leg for each activity whose scene is built (its board,
// its banner, its home button). The trace must show the scenes in order, the splash's resets
// and ignored touches, the splash change at 3.5 s, the play change 1.5 s after the tap, the
// store link, and nothing looked up in vain.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_names.h"
#include "app/scene_factories.h"
#include "stage/scene.h"
#include "support/headless_stage.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

struct Activity {
  const char* layer;
  std::shared_ptr<stage::Scene> (*factory)(stage::Stage&);
  bool homeToMainMenu;
};

const std::vector<Activity> kActivities = {
    {"GamePlaySceneCleaning", &stablestyle::makeCleaningScene, false},
    {"GamePlaySceneSpa", &stablestyle::makeSpaScene, false},
    {"GamePlaySceneMakeUp", &stablestyle::makeMakeUpScene, false},
    {"GamePlayScenceDressUp", &stablestyle::makeDressUpScene, true},
};

// An activity is built when its scene has the frame's home button (a placeholder has none).
bool isBuilt(const Activity& activity) {
  stagetest::HeadlessStageOptions options;
  options.realAssets = true;
  for (const char* dir : stablestyle::app_names::kSearchDirectories) {
    options.searchPaths.push_back(dir);
  }
  stagetest::HeadlessStage h(options);
  std::shared_ptr<stage::Scene> scene = activity.factory(h.stage());
  return scene->findShallowest("homeButton") != nullptr;
}

// The banner's own cross (a scene may have a "cross" of its own, as dress-up's snapshot has).
constexpr const char* kBannerCross = "tap @BigBannerPromotion/BigBannerland/cross\n";

std::string legFor(int board, const Activity& activity) {
  std::ostringstream leg;
  leg << "# --- board " << board << ": " << activity.layer << "\n"
      << "tap @boards" << board << "\nwait 3\n"
      << kBannerCross << "wait 2.2\n"
      << "shot whole-activity" << board << ".png\ntap @homeButton\nwait 3\n";
  if (activity.homeToMainMenu) leg << "wait 3\ntap @playBtn\nwait 2.2\n";
  leg << kBannerCross << "wait 2.2\n";
  return leg.str();
}

class WholeGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static stagetest::TempDir dir;
    std::ifstream in(std::string(STABLESTYLE_E2E_DIR) + "/whole_game.script");
    std::ostringstream script;
    script << in.rdbuf();
    for (std::size_t i = 0; i < kActivities.size(); ++i) {
      if (!isBuilt(kActivities[i])) continue;
      built.push_back(kActivities[i]);
      script << legFor(static_cast<int>(i), kActivities[i]);
    }
    const std::string scriptFile = dir.file("whole_game.script");
    std::ofstream(scriptFile) << script.str();
    const std::string traceFile = dir.file("trace.jsonl");
    const std::string command =
        shellQuoted(STABLESTYLE_BINARY) + " --headless --seed 3 --assets " +
        shellQuoted(STAGE_ASSET_ROOT) + " --data " + shellQuoted(dir.file("data")) +
        " --promotion-base http://127.0.0.1:9 --shots " + shellQuoted(dir.file("shots")) +
        " --script " + shellQuoted(scriptFile) + " --trace " + shellQuoted(traceFile) + " 2>" +
        shellQuoted(dir.file("stderr.txt"));
    const int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream traceIn(traceFile);
    for (std::string line; std::getline(traceIn, line);) trace.push_back(json::parse(line));
  }

  static std::vector<json> named(const std::string& ev) {
    std::vector<json> out;
    for (const json& e : trace) {
      if (e["ev"] == ev) out.push_back(e);
    }
    return out;
  }
  static double firstSceneTime(const std::string& name) {
    for (const json& e : named("scene")) {
      if (e["name"] == name) return e["t"];
    }
    return -1;
  }

  static inline int status = -1;
  static inline std::vector<json> trace;
  static inline std::vector<Activity> built;
};

TEST_F(WholeGame, TheScriptRunsToTheEndAndLooksUpNothingInVain) {
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back()["ev"], "quit");
  for (const json& e : named("missing")) ADD_FAILURE() << e.dump();
  EXPECT_FALSE(built.empty()) << "the cleaning activity at least";
}

TEST_F(WholeGame, TheScenesFollowOneAnotherFromTheSplash) {
  std::vector<std::string> expected = {"Splash", "MainMenu", "GamePlaySceneSelection"};
  for (const Activity& activity : built) {
    expected.push_back(activity.layer);
    if (activity.homeToMainMenu) expected.push_back("MainMenu");
    expected.push_back("GamePlaySceneSelection");
  }
  std::vector<std::string> scenes;
  for (const json& e : named("scene")) scenes.push_back(e["name"]);
  EXPECT_EQ(scenes, expected);
}

// The ten resets come first, before the splash runs; touches on the splash change nothing.
TEST_F(WholeGame, TheSplashResetsTenKeysAndIgnoresTouches) {
  std::vector<std::string> keys;
  for (const json& e : trace) {
    if (e["ev"] == "scene") break;
    if (e["ev"] == "store") keys.push_back(e["key"]);
  }
  keys.resize(std::min<std::size_t>(keys.size(), 10));
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath", "adImagePath",
                      "newImagePath", "laodingImages", "downloadAdImageComplete",
                      "downloadExitImageComplete", "downloadThumbImageComplete", "status"}));
  const double menu = firstSceneTime("MainMenu");
  int touches = 0;
  for (const json& e : trace) {
    if (e["t"].get<double>() >= menu) break;
    if (e["ev"] == "touch") ++touches;
    EXPECT_NE(e["ev"], "effect") << e.dump();
  }
  EXPECT_EQ(touches, 4) << "two taps on the splash";
}

TEST_F(WholeGame, TheSplashChangesAtThreeAndAHalfSecondsAndPlayOneAndAHalfAfterTheTap) {
  EXPECT_NEAR(firstSceneTime("MainMenu"), 3.5, 1e-5);
  const double selection = firstSceneTime("GamePlaySceneSelection");
  double playTap = -1;
  for (const json& e : named("touch")) {
    if (e["t"].get<double>() < selection && e["phase"] == "began") playTap = e["t"];
  }
  EXPECT_NEAR(selection - playTap, 1.5, 1.0 / 30 + 1e-5);
}

// No first, then yes: one store link; privacy opened once and closed.
TEST_F(WholeGame, RateUsOpensTheStoreLinkOnceAndPrivacyOpensAndCloses) {
  std::vector<std::string> urls;
  for (const json& e : named("url")) urls.push_back(e["url"]);
  EXPECT_EQ(urls, std::vector<std::string>{"market://details?id=com.lumbrook.stablestyle"});
  std::vector<bool> privacy;
  for (const json& e : named("store")) {
    if (e["key"] == "privacyload") privacy.push_back(e["value"]);
  }
  EXPECT_EQ(privacy, (std::vector<bool>{false, true}));
}

}  // namespace
