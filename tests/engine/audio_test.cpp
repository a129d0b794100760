// Audio by asset name: the port gets the resolved file, the trace gets the name as asked,
// and a missing file is recorded, plays nothing and is still traced.

#include "stage/audio.h"

#include <gtest/gtest.h>

#include "headless/headless_platform.h"
#include "stage/assets.h"
#include "stage/log.h"
#include "stage/missing.h"
#include "stage/trace.h"
#include "support/temp_dir.h"
#include "support/trace_recorder.h"

namespace {

// Runs the real Audio over a recording port, with real asset lookup in a temporary directory. A
// call goes through audio, which resolves the name by way of assets, hands the result to port and
// writes an event to tr, where trace collects it. Members are built in the order they are declared
// and later ones take earlier ones in their initialisers, so that order must stay. The constructor
// body runs once all of them exist, so the recorder is attached and both files are on disk before
// a test makes its first call.
struct Sound : ::testing::Test {
  Sound() {
    trace.attach(tr);
    stagetest::writeFile(root.file("sounds/bg.mp3"), "mp3");
    stagetest::writeFile(root.file("sounds/pop.mp3"), "mp3");
    // Makes the bare name "bg.mp3" resolve to sounds/bg.mp3 under root, so the asked name and the
    // resolved path differ and the tests can tell them apart.
    assets.addSearchPath("sounds");
  }
  stagetest::TempDir root;
  stage::Trace tr;
  stagetest::TraceRecorder trace;
  stage::headless::RecordingLogSink sink;
  stage::Log log{sink, tr};
  stage::MissingLookups missing{log, tr};
  stage::Assets assets{root.path(), root.path(), &missing};
  stage::headless::RecordingAudio port;
  stage::Audio audio{port, assets, missing, tr};
};

TEST_F(Sound, CallsReachThePortResolvedAndTheTraceAsAsked) {
  audio.playBackgroundMusic("bg.mp3", true);
  audio.setBackgroundMusicVolume(0.3f);
  // Pitch, pan and gain are all different, so two swapped arguments would fail the checks below.
  const unsigned id = audio.playEffect("pop.mp3", false, 1.5f, -0.5f, 0.8f);
  audio.stopAllEffects();

  EXPECT_EQ(port.music, root.file("sounds/bg.mp3"));
  EXPECT_TRUE(port.musicLoop);
  EXPECT_EQ(port.musicVolume, 0.3f);
  EXPECT_EQ(audio.backgroundMusicVolume(), 0.3f);
  // Asserted, because effects[0] is read next and an empty vector has no such element.
  ASSERT_EQ(port.effects.size(), 1u);
  EXPECT_EQ(port.effects[0].id, id);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(port.effects[0].path, root.file("sounds/pop.mp3"));
  EXPECT_EQ(port.effects[0].pitch, 1.5f);
  EXPECT_EQ(port.effects[0].pan, -0.5f);
  EXPECT_EQ(port.effects[0].gain, 0.8f);
  EXPECT_EQ(port.stopAllCount, 1);

  EXPECT_EQ(trace.names(),
            (std::vector<std::string>{"music", "music-volume", "effect", "effects-stopped"}));
  EXPECT_TRUE(trace.contains("music", {{"path", "bg.mp3"}, {"loop", true}}));
  // The second event is compared as text: 0.3f must be written as 0.3, not with the digits a
  // widening to double would show. No frame has run, so time and frame are zero.
  EXPECT_EQ(trace.events()[1].toJsonLine(),
            R"({"t":0.0,"frame":0,"ev":"music-volume","volume":0.3})");
  EXPECT_TRUE(trace.contains("effect", {{"path", "pop.mp3"}, {"loop", false}}));
  EXPECT_TRUE(missing.entries().empty());
}

TEST_F(Sound, AMissingFileIsRecordedPlaysNothingAndIsStillTraced) {
  // Real music plays first, so the empty path checked below must come from the second call and not
  // from the port's initial state.
  audio.playBackgroundMusic("bg.mp3", true);
  audio.playBackgroundMusic("nomusic.mp3", false);
  const unsigned id = audio.playEffect("nosound.mp3", true);

  EXPECT_EQ(id, 0u);
  EXPECT_TRUE(port.effects.empty());
  EXPECT_EQ(port.music, "") << "the port is told to play nothing";
  using Entry = std::pair<std::string, std::string>;
  // Entries come in the order of the failed lookups and hold the name as asked.
  EXPECT_EQ(missing.entries(),
            (std::vector<Entry>{{"file", "nomusic.mp3"}, {"file", "nosound.mp3"}}));
  EXPECT_TRUE(trace.contains("music", {{"path", "nomusic.mp3"}, {"loop", false}}));
  EXPECT_TRUE(trace.contains("effect", {{"path", "nosound.mp3"}, {"loop", true}}));
}

TEST_F(Sound, VolumeIsKeptWithinZeroToOne) {
  audio.setBackgroundMusicVolume(1.7f);
  EXPECT_EQ(port.musicVolume, 1.0f);
  audio.setBackgroundMusicVolume(-1);
  EXPECT_EQ(audio.backgroundMusicVolume(), 0.0f);
}

// A long headless run keeps a bounded log of effects: the latest ones, in order, while the ids
// go on counting.
TEST(RecordingAudio, KeepsABoundedLogOfTheLatestEffects) {
  stage::headless::RecordingAudio port;
  // Three times the cap plus five goes well past the limit and does not end on a multiple of it.
  constexpr unsigned kPlayed = 3 * stage::headless::RecordingAudio::kKeptEffects + 5;
  for (unsigned i = 1; i <= kPlayed; ++i) {
    EXPECT_EQ(port.playEffect("sounds/" + std::to_string(i) + ".mp3", false, 1, 0, 1), i);
    ASSERT_LE(port.effects.size(), stage::headless::RecordingAudio::kKeptEffects);
  }
  EXPECT_EQ(port.effectsPlayed, kPlayed);
  // Old entries may go in batches, so any size from half the cap up to the cap is accepted.
  ASSERT_GE(port.effects.size(), stage::headless::RecordingAudio::kKeptEffects / 2);
  for (std::size_t i = 0; i < port.effects.size(); ++i) {
    // The last entry must carry the last id played and each earlier one an id lower by one. With
    // 10 played and 3 kept, the ids are 8, 9 and 10.
    const unsigned id = kPlayed - static_cast<unsigned>(port.effects.size() - 1 - i);
    ASSERT_EQ(port.effects[i].id, id);
    ASSERT_EQ(port.effects[i].path, "sounds/" + std::to_string(id) + ".mp3");
  }
}

}  // namespace
