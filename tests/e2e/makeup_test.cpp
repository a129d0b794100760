// The make-up activity played by tests/e2e/makeup.script on the real `stablestyle` binary: eye
// shade, lipstick, eyelashes and a lens put on the pony, a snapshot taken and saved, and next
// to the dress-up. The trace must show each finish's sounds in order, nothing looked up in vain
// and a successful capture; the capture must be the screen with the pony made up. The
// screenshots are copied to <build>/e2e-shots/makeup for people to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/picture.h"
#include "e2e/scripted_play.h"
#include "support/temp_dir.h"

namespace {

using stagetest::Picture;
using stagetest::TraceRecord;

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

class MakeUpEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static stagetest::TempDir dir;
    play = stagetest::playScript(dir, "makeup", "makeup");
  }

  // The effects of the make-up scene, the rubbing and selection sounds left out, the random
  // finish sounds as "apply" and "praise".
  static std::vector<std::string> finishSounds() {
    std::vector<std::string> out;
    for (const TraceRecord& e : play.named("effect")) {
      const std::string path = e.text("path");
      if (path == "sounds/rubbing-sound.mp3" || path == "sounds/selection.mp3") continue;
      if (startsWith(path, "sounds/MakeUpApplyitem/")) {
        out.push_back("apply");
      } else if (startsWith(path, "sounds/Exp/")) {
        out.push_back("praise");
      } else {
        out.push_back(path);
      }
    }
    return out;
  }

  static inline stagetest::ScriptedPlay play;
};

TEST_F(MakeUpEndToEnd, TheScriptRunsToTheEndAndLooksUpNothingInVain) {
  EXPECT_EQ(play.status, 0);
  ASSERT_FALSE(play.trace.empty());
  EXPECT_EQ(play.trace.back().ev, "quit");
  for (const TraceRecord& e : play.named("missing")) ADD_FAILURE() << e.line;
}

TEST_F(MakeUpEndToEnd, NextLeadsToTheDressUp) {
  std::vector<std::string> scenes;
  for (const TraceRecord& e : play.named("scene")) scenes.push_back(e.text("name"));
  EXPECT_EQ(scenes, (std::vector<std::string>{"GamePlaySceneMakeUp", "GamePlayScenceDressUp"}));
}

// Start, the four finishes (each with its own sound, then a random apply and praise sound),
// the camera's two sounds, save; the dress-up's start follows in its own scene.
TEST_F(MakeUpEndToEnd, EachFinishSoundsInOrder) {
  std::vector<std::string> sounds = finishSounds();
  const auto dressUp = std::find(sounds.begin(), sounds.end(), "sounds/DressUpstart.mp3");
  sounds.erase(dressUp, sounds.end());
  EXPECT_EQ(sounds, (std::vector<std::string>{
                        "sounds/Makeupstart.mp3",
                        "sounds/blushonstr.mp3",
                        "apply",
                        "praise",
                        "sounds/lipstickstr.mp3",
                        "apply",
                        "praise",
                        "sounds/eyeshadesstr.mp3",
                        "apply",
                        "praise",
                        "sounds/lensesstr.mp3",
                        "apply",
                        "praise",
                        "sounds/camera.mp3",
                        "sounds/completion.mp3",
                        "sounds/save.mp3",
                    }));
}

// Every 40th event of an unbroken run over the zone: 121 events of the half rub (3), then 241
// each for the eye shade, the lipstick and the eyelashes (6 each).
TEST_F(MakeUpEndToEnd, TheRubbingSoundComesEveryFortiethEvent) {
  int rubs = 0;
  for (const TraceRecord& e : play.named("effect"))
    rubs += e.fieldIs("path", "sounds/rubbing-sound.mp3");
  EXPECT_EQ(rubs, 3 + 6 + 6 + 6);
}

TEST_F(MakeUpEndToEnd, TheSnapshotIsTheScreenWithThePonyMadeUp) {
  const std::vector<TraceRecord> captures = play.named("capture");
  ASSERT_EQ(captures.size(), 1u);
  EXPECT_TRUE(captures[0].fieldIs("ok", true)) << captures[0].line;
  EXPECT_EQ(captures[0].text("path"), "GalleryImageName.png");

  const Picture snapshot(play.dataDir + "/GalleryImageName.png");
  const Picture start(play.shotDir + "/makeup-start.png");
  const Picture done(play.shotDir + "/makeup-done.png");
  ASSERT_TRUE(snapshot.s) << IMG_GetError();
  ASSERT_TRUE(start.s && done.s);
  EXPECT_EQ(snapshot.s->w, 960);
  EXPECT_EQ(snapshot.s->h, 640);
  // The lips, the left eye's lens and the lashes above it changed since the start, and the
  // capture shows them as the screen did when the camera was tapped.
  for (const auto& [x, y] : {std::pair{640, 248}, std::pair{570, 400}, std::pair{570, 462}}) {
    EXPECT_GT(snapshot.differenceAround(start, x, y, 12), 25.0) << x << " " << y;
    EXPECT_LT(snapshot.differenceAround(done, x, y, 12), 3.0) << x << " " << y;
  }
  // The cherry lipstick is red on the lips.
  const auto lips = snapshot.atPoint(640, 244);
  EXPECT_GT(lips[0], 150);
  EXPECT_LT(lips[1], 80);
  // The buttons were hidden for the capture: no home button at its place.
  EXPECT_GT(snapshot.differenceAround(done, 120, 40, 20), 20.0);
}

TEST_F(MakeUpEndToEnd, TheScreenshotsAreWritten) {
  for (const char* shot : {"makeup-start.png", "makeup-grid.png", "makeup-shade-half.png",
                           "makeup-done.png", "makeup-snapshot.png", "makeup-saved.png"}) {
    const std::string path = play.shotDir + "/" + shot;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 10000u) << shot;
  }
}

}  // namespace
