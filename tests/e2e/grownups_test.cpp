// The grown-ups' part played by tests/e2e/grownups.script on the real `stablestyle` binary with
// --parental-gate: two dress-up snapshots kept in the album and shown on the main menu, one
// deleted after the gate; the sound settings behind the gate, the music switched off while the
// effects play on; the rate-us store page opened only after the right answer; three wrong
// answers in a row lock the gate for a minute, stored in the settings. No "url" comes without a
// "gate passed" before it. The screenshots are kept in <build>/e2e-shots/grownups.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using stagetest::TraceRecord;

class GrownUpsEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static stagetest::TempDir dir;
    dataDir = dir.file("data");
    run = stagetest::runProgram(dir, STABLESTYLE_BINARY, STABLESTYLE_E2E_DIR, "dressup",
                                "grownups.script", "grownups", "--parental-gate");
  }
  static std::vector<std::string> gateStates() {
    std::vector<std::string> out;
    for (const TraceRecord& e : run.named("gate")) {
      std::string state = e.text("state");
      if (e.has("by")) state += " by " + e.text("by");
      out.push_back(state);
    }
    return out;
  }
  static inline stagetest::ProgramRun run;
  static inline std::string dataDir;
};

TEST_F(GrownUpsEndToEnd, TheScriptRunsToTheEndAndLooksUpNothingInVain) {
  EXPECT_EQ(run.status, 0);
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back().ev, "quit");
  for (const TraceRecord& e : run.named("missing")) ADD_FAILURE() << e.line;
  std::vector<std::string> scenes;
  for (const TraceRecord& e : run.named("scene")) scenes.push_back(e.text("name"));
  EXPECT_EQ(scenes, (std::vector<std::string>{"GamePlayScenceDressUp", "MainMenu"}));
  EXPECT_TRUE(run.trace.front().ev == "store" && run.trace.front().fieldIs("key", "parentalGate"))
      << "--parental-gate stores the setting before the first frame";
}

TEST_F(GrownUpsEndToEnd, NoLinkLeavesWithoutAPassedGateBeforeIt) {
  EXPECT_EQ(gateStates(),
            (std::vector<std::string>{"shown", "passed", "shown", "refused by answer", "shown",
                                      "passed", "shown", "refused by cross", "shown", "passed",
                                      "shown", "refused by answer", "shown", "refused by answer",
                                      "shown", "locked by answer", "refused by cross"}));
  bool passed = false;
  std::size_t urls = 0;
  for (const TraceRecord& e : run.trace) {
    if (e.ev == "gate" && e.fieldIs("state", "passed")) passed = true;
    if (e.ev == "url") {
      ++urls;
      EXPECT_TRUE(passed) << e.line;
      passed = false;
    }
  }
  EXPECT_EQ(urls, 1u);
  ASSERT_FALSE(run.named("url").empty());
  EXPECT_EQ(run.named("url").front().text("url"), "market://details?id=com.lumbrook.stablestyle");
}

// The lock is a time of the wall clock, a minute after the third wrong answer, kept in the
// settings store; headless, the wall clock starts on 2027-01-01 00:00 UTC and goes with the
// frames.
TEST_F(GrownUpsEndToEnd, TheThirdWrongAnswerInARowStoredALockOfAMinute) {
  std::vector<TraceRecord> locks;
  for (const TraceRecord& e : run.named("store")) {
    if (e.fieldIs("key", "parentalGateUnlockTime")) locks.push_back(e);
  }
  ASSERT_EQ(locks.size(), 1u);
  ASSERT_TRUE(locks[0].has("value"));
  const double until = std::stod(locks[0].text("value"));
  EXPECT_NEAR(until, 1798761600.0 + locks[0].t + 60, 1e-3);
}

// Both snapshots were kept; the one deleted after the gate is the newest, the first stays.
TEST_F(GrownUpsEndToEnd, TheAlbumKeptBothSnapshotsAndLostTheDeletedOne) {
  ASSERT_EQ(run.named("capture").size(), 2u);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir + "/album")) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"snapshot1.png"});
}

// After "musicOn" false the music is silent and starts no more, and the taps still sound.
TEST_F(GrownUpsEndToEnd, MusicOffLeavesTheEffectsPlaying) {
  bool off = false;
  std::size_t effectsAfter = 0;
  for (const TraceRecord& e : run.trace) {
    if (e.ev == "store" && e.fieldIs("key", "musicOn")) {
      EXPECT_TRUE(e.fieldIs("value", false)) << e.line;
      off = true;
    }
    if (!off) continue;
    if (e.ev == "music") ADD_FAILURE() << e.line;
    if (e.ev == "music-volume") {
      EXPECT_TRUE(e.fieldIs("volume", 0.0)) << e.line;
    }
    if (e.ev == "effect") ++effectsAfter;
  }
  EXPECT_TRUE(off);
  EXPECT_GE(effectsAfter, 3u);
}

}  // namespace
