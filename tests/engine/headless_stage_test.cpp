// The headless stage fixture itself: virtual time in whole frames, trace stamps from the
// stage clock, the SQLite option persisting in the writable directory, and the asset roots;
// and the order in which a platform lets its ports go.

#include "support/headless_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A sink that notes when it goes, and ports that write to it as they go (the SQLite store, the
// URL opener and the host calls are handed the platform's sink).
struct WatchedSink : stage::LogSink {
  explicit WatchedSink(std::vector<std::string>& events) : events(events) {}
  ~WatchedSink() override { events.push_back("sink gone"); }
  void write(stage::LogLevel, const std::string& text) override { events.push_back(text); }
  std::vector<std::string>& events;
};

struct ClosingStore : stage::headless::MemorySettingsStore {
  explicit ClosingStore(stage::LogSink& log) : log(log) {}
  ~ClosingStore() override { log.write(stage::LogLevel::info, "store closed"); }
  stage::LogSink& log;
};

struct ClosingOpener : stage::headless::RecordingUrlOpener {
  explicit ClosingOpener(stage::LogSink& log) : log(log) {}
  ~ClosingOpener() override { log.write(stage::LogLevel::info, "opener closed"); }
  stage::LogSink& log;
};

struct ClosingHost : stage::headless::RecordingHostCalls {
  explicit ClosingHost(stage::LogSink& log) : log(log) {}
  ~ClosingHost() override { log.write(stage::LogLevel::info, "host closed"); }
  stage::LogSink& log;
};

TEST(HeadlessPlatform, TheLogSinkOutlivesThePortsThatWriteToIt) {
  std::vector<std::string> events;
  {
    stage::Platform p;
    p.log = std::make_unique<WatchedSink>(events);
    p.settings = std::make_unique<ClosingStore>(*p.log);
    p.urls = std::make_unique<ClosingOpener>(*p.log);
    p.host = std::make_unique<ClosingHost>(*p.log);
  }
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "sink gone");
  for (const char* line : {"store closed", "opener closed", "host closed"}) {
    EXPECT_NE(std::find(events.begin(), events.end(), line), events.end()) << line;
  }
}

TEST(HeadlessStageFixture, StepSecondsRunsTheFramesThatCoverTheTime) {
  stagetest::HeadlessStage h;
  EXPECT_EQ(h.framesFor(2.0), 60);
  EXPECT_EQ(h.framesFor(0.5), 15);
  EXPECT_EQ(h.framesFor(0.01), 1);
  h.stepSeconds(2.0);
  EXPECT_EQ(h->frame(), 60u);
  EXPECT_NEAR(h->time(), 2.0, 1e-9);
}

TEST(HeadlessStageFixture, TraceEventsCarryTheStageTimeAndFrame) {
  stagetest::HeadlessStage h;
  h.stepFrames(30);
  h->settings().setBool("touchState", true);
  const auto store = h.trace.named("store");
  ASSERT_EQ(store.size(), 1u);
  EXPECT_EQ(store[0].frame, 30u);
  EXPECT_NEAR(store[0].t, 1.0, 1e-9);
}

TEST(HeadlessStageFixture, SqliteSettingsPersistInTheWritableDirectory) {
  stagetest::TempDir data;
  {
    stagetest::HeadlessStage h({.sqliteSettings = true, .writableDir = data.path()});
    EXPECT_EQ(h.rec.settings, nullptr);
    h->settings().setString("exitImagePath", "NULL");
  }
  EXPECT_TRUE(std::filesystem::exists(data.file("settings.sqlite")));
  stagetest::HeadlessStage again({.sqliteSettings = true, .writableDir = data.path()});
  EXPECT_EQ(again->settings().getString("exitImagePath"), "NULL");
  stagetest::HeadlessStage memory({.writableDir = data.path()});
  EXPECT_FALSE(memory->settings().has("exitImagePath"));
}

TEST(HeadlessStageFixture, AssetRoots) {
  stagetest::HeadlessStage fixtures;
  EXPECT_EQ(fixtures->assets().root(), STAGE_FIXTURES_DIR);
  EXPECT_TRUE(fixtures->assets().exists("pictures/size-37x23.png"));
  stagetest::HeadlessStage pack({.realAssets = true, .searchPaths = {"scenes", "sounds"}});
  EXPECT_EQ(pack->assets().root(), STAGE_ASSET_ROOT);
  EXPECT_EQ(pack->assets().searchPaths(), (std::vector<std::string>{"scenes", "sounds"}));
  EXPECT_EQ(pack->assets().writablePath(), pack.writableDir() + "/");
}

}  // namespace
