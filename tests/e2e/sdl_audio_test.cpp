// SDL2_mixer audio: effects on free channels (more allocated when all are busy), ids, stop all,
// music from the asset pack; and without an audio device a silent recorder that says so once.

#include "sdl/sdl_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "sdl/stderr_capture.h"

namespace stage::sdl {
namespace {

TEST(SdlAudio, EffectsGetChannelsAndIdsAndStopTogether) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // a real device that plays into nothing
  SdlAudio audio;
  ASSERT_TRUE(audio.hasDevice());
  const std::string effect = STAGE_ASSET_ROOT "/sounds/selection.mp3";
  unsigned last = 0;
  for (int i = 0; i < 40; ++i) {
    const unsigned id = audio.playEffect(effect, true, 1.0f, i % 2 ? -0.5f : 0.5f, 0.5f);
    EXPECT_GT(id, last);
    last = id;
  }
  EXPECT_EQ(Mix_Playing(-1), 40) << "every effect found a channel";
  audio.stopAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
  audio.playMusic(STAGE_ASSET_ROOT "/bg.mp3", true);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  audio.setMusicVolume(0.5f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  audio.playMusic("", true);  // a missing file: the music stops
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(audio.playEffect("", false, 1, 0, 1), 0u);
}

TEST(SdlAudio, WithoutADeviceItRecordsSilentlyAndSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudio audio;
  EXPECT_FALSE(audio.hasDevice());
  std::vector<std::string> reports;
  audio.reporter().attach([&](LogLevel, const std::string& text) { reports.push_back(text); });
  audio.playMusic("bg.mp3", true);
  const unsigned a = audio.playEffect("sounds/a.mp3", false, 1.5f, 0, 1);
  const unsigned b = audio.playEffect("sounds/b.mp3", false, 1, 0, 1);
  audio.stopAllEffects();
  EXPECT_NE(a, b);
  EXPECT_EQ(audio.record().music, "bg.mp3");
  EXPECT_EQ(audio.record().effects, (std::vector<std::string>{"sounds/a.mp3", "sounds/b.mp3"}));
  EXPECT_EQ(audio.record().stopAllCount, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("no audio device"), std::string::npos) << reports[0];
}

// A long run (a window playing the tour again and again) holds the names of the latest effects
// only, with a device or without one.
TEST(SdlAudio, ARunOfAnyLengthRecordsOnlyTheLatestEffects) {
  constexpr std::size_t kKept = SdlAudio::Record::kKeptEffects;
  constexpr std::size_t kPlayed = 3 * kKept + 5;
  for (const char* driver : {"dummy", "no-such-driver"}) {
    SCOPED_TRACE(driver);
    setenv("SDL_AUDIODRIVER", driver, 1);
    SdlAudio audio;
    const std::string effect = STAGE_ASSET_ROOT "/sounds/selection.mp3";
    for (std::size_t i = 1; i <= kPlayed; ++i) {
      audio.playEffect(i == kPlayed ? "sounds/last.mp3" : effect, false, 1, 0, 1);
      ASSERT_LE(audio.record().effects.size(), kKept) << "after " << i << " effects";
      if (i % 64 == 0) audio.stopAllEffects();  // channels free again, as effects end in play
    }
    ASSERT_GE(audio.record().effects.size(), kKept / 2);
    EXPECT_EQ(audio.record().effects.back(), "sounds/last.mp3");
  }
}

// ALSA without a sound card prints its own complaints straight on stderr: they go to the log at
// debug level, and the one warning is all that is reported above it.
TEST(SdlAudio, WithoutASoundCardTheSoundLibrariesPrintNothingOnStderr) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf", 1);  // no card, whatever the machine has
  testing::internal::CaptureStderr();
  auto audio = std::make_unique<SdlAudio>();
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(audio->hasDevice());
  EXPECT_EQ(printed, "");
  std::vector<std::pair<LogLevel, std::string>> reports;
  audio->reporter().attach(
      [&](LogLevel level, const std::string& text) { reports.emplace_back(level, text); });
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().first, LogLevel::warning);
  EXPECT_NE(reports.back().second.find("no audio device"), std::string::npos);
  for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
    EXPECT_EQ(reports[i].first, LogLevel::debug) << reports[i].second;
    EXPECT_TRUE(reports[i].second.starts_with("audio: ")) << reports[i].second;
  }
}

TEST(StderrCapture, CatchesWhatIsWrittenAndGivesStderrBack) {
  testing::internal::CaptureStderr();
  std::vector<std::string> caught;
  {
    StderrCapture capture;
    std::fputs("from stdio\n", stderr);
    const char raw[] = "straight to the descriptor\n\npartial";
    ASSERT_EQ(write(STDERR_FILENO, raw, sizeof raw - 1), static_cast<ssize_t>(sizeof raw - 1));
    caught = capture.finish();
    EXPECT_TRUE(capture.finish().empty()) << "a second finish has nothing more";
  }
  std::fputs("after\n", stderr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "after\n");
  EXPECT_EQ(caught,
            (std::vector<std::string>{"from stdio", "straight to the descriptor", "partial"}));
}

}  // namespace
}  // namespace stage::sdl
