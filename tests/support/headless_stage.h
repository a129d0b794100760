#pragma once
// A stage on headless twins for tests: its own temporary writable directory, the recorders,
// every trace event collected, and frame stepping on virtual time.
//
//   stagetest::HeadlessStage h;  // memory settings, asset root = fixtures
//   stagetest::HeadlessStage g({.realAssets = true, .sqliteSettings = true});
//   h.stage().runWithScene(scene);
//   h.stepSeconds(2.0);  // 60 frames of 1/30 s
//   EXPECT_TRUE(h.trace.contains("effect", {{"path", "sounds/pop.mp3"}}));
//   EXPECT_TRUE(h.stage().missing().entries().empty());

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "headless/headless_platform.h"
#include "stage/stage.h"
#include "support/temp_dir.h"
#include "support/trace_recorder.h"

namespace stagetest {

struct HeadlessStageOptions {
  // Asset root: `assetRoot` when set, else the built asset pack (STAGE_ASSET_ROOT) when
  // `realAssets`, else the test fixtures (STAGE_FIXTURES_DIR).
  bool realAssets = false;
  std::string assetRoot{};
  // The SQLite store on the writable directory instead of the memory store.
  bool sqliteSettings = false;
  // Writable directory; default: the fixture's own temporary directory. Give the same one to
  // two fixtures in turn to see what persists.
  std::string writableDir{};
  // Appended to the asset search path in order.
  std::vector<std::string> searchPaths{};
  // Copy log lines to stderr.
  bool echoLog = false;
  // Changes the platform before the stage takes it (other transports, say): a running stage
  // hands out no ports.
  std::function<void(stage::Platform&)> platformSetup{};
};

class HeadlessStage {
 public:
  explicit HeadlessStage(HeadlessStageOptions options = {});
  ~HeadlessStage();
  HeadlessStage(const HeadlessStage&) = delete;
  HeadlessStage& operator=(const HeadlessStage&) = delete;

  stage::Stage& stage() { return *stage_; }
  stage::Stage* operator->() { return stage_.get(); }
  // Runs `n` frames; draws one whenever a capture waits for pixels (as --headless does).
  // After each frame the stage's invariants are checked (Stage::validate); the first broken
  // one fails the running test.
  void stepFrames(int n);
  // Runs the frames that cover `seconds` of stage time (2.0 s: 60 frames of 1/30 s).
  void stepSeconds(double seconds);
  // Frames needed to cover `seconds` at the current frame interval.
  int framesFor(double seconds) const;
  const std::string& writableDir() const { return writableDir_; }

  TempDir dir;                     // the default writable directory
  TraceRecorder trace;             // every event since the stage was made
  stage::headless::Recorders rec;  // rec.settings is null with the SQLite store

 private:
  void checkInvariants();
  std::string writableDir_;
  bool invariantsBroken_ = false;
  std::unique_ptr<stage::Stage> stage_;
};

}  // namespace stagetest
