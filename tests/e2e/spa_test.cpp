// The spa activity played through by tests/e2e/spa.script on the real `stablestyle` binary:
// entry, the eleven steps, the level-up pop-up and its next button. The trace must show every
// step's sounds in order, the rub sounds on every fortieth move over a zone, the looped sounds
// started once a stay, nothing looked up in vain, and the make-up scene that next leads to. The
// screenshots are copied to <build>/e2e-shots/spa.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// A praise sound is one of "sounds/Exp/0.mp3" .. "10.mp3", a style sound one of
// "sounds/MakeUpApplyitem/0.mp3" .. "3.mp3".
bool isNumbered(const std::string& path, const std::string& prefix, int count) {
  if (!startsWith(path, prefix) || path.size() < prefix.size() + 5) return false;
  const std::string number = path.substr(prefix.size(), path.size() - prefix.size() - 4);
  if (path.substr(path.size() - 4) != ".mp3" || number.empty() ||
      !std::all_of(number.begin(), number.end(), ::isdigit)) {
    return false;
  }
  return std::stoi(number) < count && std::to_string(std::stoi(number)) == number;
}

// What one play of the spa sounds like, the picks and the counted rub sounds aside.
std::vector<std::string> oneFullPlay() {
  const std::string done = "sounds/completion-sound-1.mp3";
  return {"sounds/spastart.mp3",
          // 1 the face cream, 2 the shower, 3 the towel
          "sounds/maskend.mp3", done, "praise", "sounds/shower.mp3 looped", "sounds/showerend.mp3",
          done, "praise", "sounds/towelstr.mp3", done, "praise",
          // 4 the shampoo, 5 the rinse
          "sounds/mask-drop.mp3 looped", done, "praise", "sounds/shower.mp3 looped",
          "sounds/showerend.mp3", done, "praise",
          // 6 the dryer, 7 the comb, 8 the tweezers
          "sounds/dryerstr.mp3", "sounds/steamer.mp3 looped", done, "praise",
          "sounds/combingstr.mp3", done, "praise", "sounds/tweezer.mp3 looped", done, "praise",
          // 9 the steamer, 10 a hairstyle, 11 the styling brush
          "sounds/steamer.mp3 looped", done, "praise", done, "style", done, "praise",
          // the pop-up
          "sounds/when-sparkles-drop.mp3", "sounds/congratulation.mp3"};
}

class SpaEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static stagetest::TempDir dir;
    run = stagetest::runProgram(dir, STABLESTYLE_BINARY, STABLESTYLE_E2E_DIR, "spa", "spa.script",
                                "spa");
  }

  // The effects of the spa scene (until the next scene), selection and counted rub sounds left
  // out, praise and style sounds by their kind, looped effects marked.
  static std::vector<std::string> stepSounds() {
    std::vector<std::string> out;
    int scenes = 0;
    for (const stagetest::TraceRecord& e : run.trace) {
      if (e.ev == "scene") ++scenes;
      if (e.ev != "effect" || scenes != 1) continue;
      const std::string path = e.text("path");
      const bool loop = e.flag("loop");
      if (path == "sounds/selection.mp3" || path == "sounds/rubbing-sound.mp3" ||
          path == "sounds/towelrub.mp3") {
        continue;
      }
      if (isNumbered(path, "sounds/Exp/", 11)) {
        out.push_back("praise");
      } else if (isNumbered(path, "sounds/MakeUpApplyitem/", 4)) {
        out.push_back("style");
      } else {
        out.push_back(path + (loop ? " looped" : ""));
      }
    }
    return out;
  }

  static int effectCount(const std::string& path, bool loop) {
    int n = 0;
    for (const stagetest::TraceRecord& e : run.named("effect")) {
      if (e.fieldIs("path", path) && e.fieldIs("loop", loop)) ++n;
    }
    return n;
  }

  static inline stagetest::ProgramRun run;
};

TEST_F(SpaEndToEnd, TheScriptRunsToTheEndAndLooksUpNothingInVain) {
  EXPECT_EQ(run.status, 0);
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back().ev, "quit");
  for (const stagetest::TraceRecord& e : run.named("missing")) ADD_FAILURE() << e.line;
}

TEST_F(SpaEndToEnd, EveryStepSoundsInOrder) {
  EXPECT_EQ(stepSounds(), oneFullPlay());
  EXPECT_EQ(effectCount("sounds/shower.mp3", true), 2) << "once a pass";
  EXPECT_EQ(effectCount("sounds/maskend.mp3", false), 1);
  EXPECT_EQ(effectCount("sounds/showerend.mp3", false), 2);
}

// The face cream grows the mask over 240 moves (in two rubs: the count goes on), the comb and
// the styling brush take 235 moves each, the towel 235.
TEST_F(SpaEndToEnd, TheCountedRubSoundsComeEveryFortiethMoveOverTheZone) {
  EXPECT_EQ(effectCount("sounds/rubbing-sound.mp3", false), 6 + 5 + 5);
  EXPECT_EQ(effectCount("sounds/towelrub.mp3", false), 5);
}

TEST_F(SpaEndToEnd, NextOnThePopUpLeadsToTheMakeUpScene) {
  std::vector<std::string> scenes;
  for (const stagetest::TraceRecord& e : run.named("scene")) scenes.push_back(e.text("name"));
  EXPECT_EQ(scenes, (std::vector<std::string>{"GamePlaySceneSpa", "GamePlaySceneMakeUp"}));
}

TEST_F(SpaEndToEnd, TheScreenshotsAreWritten) {
  for (const char* shot : {"spa-start.png", "spa-mask-half.png", "spa-level-up.png"}) {
    const std::string path = run.shotDir + "/" + shot;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 10000u) << shot;
  }
}

}  // namespace
