// The cleaning activity played through by tests/e2e/cleaning.script on the real `stablestyle`
// binary: entry, the ten steps, the level-up pop-up, replay, the whole play again and next.
// The trace must show every step's sounds in order, the pop-up's two sounds, nothing looked up
// in vain, and the scenes that replay and next lead to. The screenshots of the first play
// are copied to <build>/e2e-shots/cleaning for people to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/scripted_play.h"
#include "support/temp_dir.h"

namespace {

using stagetest::TraceRecord;

// What one play of the activity sounds like, rub sounds aside: a praise sound is any of
// "sounds/CleaningExp/0.mp3" .. "6.mp3".
std::vector<std::string> oneFullPlay() {
  const std::vector<std::string> placed = {"sounds/put-things.mp3", "sounds/completion-sound-1.mp3",
                                           "praise"};
  const std::vector<std::string> nailed = {"sounds/naildrop.mp3", "sounds/completion-sound-1.mp3",
                                           "praise"};
  const std::vector<std::string> wiped = {"sounds/completion-sound-1.mp3", "praise"};
  std::vector<std::string> out;
  auto add = [&out](const std::vector<std::string>& part) {
    out.insert(out.end(), part.begin(), part.end());
  };
  add(placed);  // the pot
  add(placed);  // the lantern
  add(nailed);
  add(nailed);
  add({"sounds/HammerSounds.mp3", "sounds/HammerSounds.mp3", "sounds/completion-sound-1.mp3",
       "praise"});
  add({"praise", "praise"});  // a colour chosen, the paint complete
  for (int piece = 0; piece < 6; ++piece) add(placed);
  add(wiped);  // the dust
  add(wiped);  // the web
  add({"sounds/hand-shower.mp3 looped", "sounds/completion-sound-1.mp3", "praise"});
  add({"sounds/when-sparkles-drop.mp3", "sounds/congratulation.mp3"});
  return out;
}

class CleaningEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static stagetest::TempDir dir;
    const stagetest::ScriptedPlay play = stagetest::playScript(dir, "cleaning", "cleaning");
    status = play.status;
    shotDir = play.shotDir;
    trace = play.trace;
  }

  static std::vector<TraceRecord> named(const std::string& ev) {
    std::vector<TraceRecord> out;
    for (const TraceRecord& e : trace) {
      if (e.ev == ev) out.push_back(e);
    }
    return out;
  }

  // The effects of each scene in turn (a new list at every "scene" event), rub sounds and
  // selection sounds left out, praise sounds as "praise", looped effects marked.
  static bool isPraise(const std::string& path) {
    const std::string prefix = "sounds/CleaningExp/";
    return path.size() == prefix.size() + 5 && path.compare(0, prefix.size(), prefix) == 0 &&
           path[prefix.size()] >= '0' && path[prefix.size()] <= '6' &&
           path.compare(prefix.size() + 1, 4, ".mp3") == 0;
  }

  static std::vector<std::vector<std::string>> stepSoundsByScene() {
    std::vector<std::vector<std::string>> out;
    for (const TraceRecord& e : trace) {
      if (e.ev == "scene") out.emplace_back();
      if (e.ev != "effect" || out.empty()) continue;
      const std::string path = e.text("path");
      const bool loop = e.flag("loop");
      if (path == "sounds/selection.mp3" || path == "sounds/creamrub.mp3") continue;
      if (path == "sounds/hand-shower.mp3" && !loop) continue;
      out.back().push_back(isPraise(path) ? "praise" : path + (loop ? " looped" : ""));
    }
    return out;
  }

  // Rub sounds of each scene: how many times `path` played unlooped.
  static std::vector<int> rubSoundsByScene(const std::string& path) {
    std::vector<int> out;
    for (const TraceRecord& e : trace) {
      if (e.ev == "scene") out.push_back(0);
      if (e.ev == "effect" && e.fieldIs("path", path) && e.fieldIs("loop", false) && !out.empty()) {
        ++out.back();
      }
    }
    return out;
  }

  static inline int status = -1;
  static inline std::string shotDir;
  static inline std::vector<TraceRecord> trace;
};

TEST_F(CleaningEndToEnd, TheScriptRunsToTheEndAndLooksUpNothingInVain) {
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back().ev, "quit");
  for (const TraceRecord& e : named("missing")) ADD_FAILURE() << e.line;
}

TEST_F(CleaningEndToEnd, ReplayLeadsToAFreshCleaningSceneAndNextToTheSpa) {
  std::vector<std::string> scenes;
  for (const TraceRecord& e : named("scene")) scenes.push_back(e.text("name"));
  EXPECT_EQ(scenes, (std::vector<std::string>{"GamePlaySceneCleaning", "GamePlaySceneCleaning",
                                              "GamePlaySceneSpa"}));
}

TEST_F(CleaningEndToEnd, EveryStepSoundsInOrderInBothPlays) {
  const auto sounds = stepSoundsByScene();
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[0], oneFullPlay());
  EXPECT_EQ(sounds[1], oneFullPlay());
  EXPECT_TRUE(sounds[2].empty());
}

// The brush rubs 241 events (6 sounds, whether in one rub or two) and the duster 235 before the
// dust is gone (5); the web wiper 235 (5).
TEST_F(CleaningEndToEnd, TheRubSoundsComeEveryFortiethEvent) {
  EXPECT_EQ(rubSoundsByScene("sounds/creamrub.mp3"), (std::vector<int>{11, 11, 0}));
  EXPECT_EQ(rubSoundsByScene("sounds/hand-shower.mp3"), (std::vector<int>{5, 5, 0}));
}

TEST_F(CleaningEndToEnd, TheScreenshotsAreWritten) {
  for (const char* shot :
       {"cleaning-start.png", "cleaning-paint-half.png", "cleaning-level-up.png"}) {
    const std::string path = shotDir + "/" + shot;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 10000u) << shot;
  }
}

}  // namespace
