// The headless stage fixture.

#include "support/headless_stage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sqlite/sqlite_settings_store.h"

namespace stagetest {

namespace {

// Builds a stage on the headless platform and steps it while watching its invariants. The platform
// is changed first, by the SQLite option and then by the caller's hook, because the stage takes it
// over by move. Stepping by seconds is turned into whole frames, and each frame is validated after
// any draw it needs.
std::string assetRootFor(const HeadlessStageOptions& o) {
  if (!o.assetRoot.empty()) return o.assetRoot;
  return o.realAssets ? STAGE_ASSET_ROOT : STAGE_FIXTURES_DIR;
}

}  // namespace

HeadlessStage::HeadlessStage(HeadlessStageOptions options)
    : writableDir_(options.writableDir.empty() ? dir.path() : options.writableDir) {
  stage::headless::HeadlessOptions ho;
  ho.assetRoot = assetRootFor(options);
  ho.writableDir = writableDir_;
  stage::Platform platform = stage::headless::makeHeadlessPlatform(ho, &rec);
  rec.log->echo = options.echoLog;
  if (options.sqliteSettings) {
    platform.settings = std::make_unique<stage::sqlite::SqliteSettingsStore>(writableDir_, rec.log);
    // The store this recorder belonged to has just been replaced, so the pointer must not outlive
    // it.
    rec.settings = nullptr;
  }
  if (options.platformSetup) options.platformSetup(platform);
  stage_ = std::make_unique<stage::Stage>(std::move(platform));
  trace.attach(stage_->trace());
  for (const std::string& path : options.searchPaths) stage_->assets().addSearchPath(path);
}

HeadlessStage::~HeadlessStage() = default;

void HeadlessStage::stepFrames(int n) {
  for (int i = 0; i < n; ++i) {
    stage_->stepFrame();
    if (stage_->needsPixels()) stage_->drawFrame();
    checkInvariants();
  }
}

// The first broken invariant of this stage fails the test once, with the frame it showed in.
void HeadlessStage::checkInvariants() {
  if (invariantsBroken_) return;
  const std::string error = stage_->validate();
  if (error.empty()) return;
  invariantsBroken_ = true;
  ADD_FAILURE() << "after frame " << stage_->frame() << ": " << error;
}

int HeadlessStage::framesFor(double seconds) const {
  // Rounds up, so 0.05 s at 1/30 s gives 2 frames; the small subtraction keeps 60.0000001 from
  // becoming 61.
  return static_cast<int>(std::ceil(seconds / stage_->animationInterval() - 1e-6));
}

void HeadlessStage::stepSeconds(double seconds) { stepFrames(framesFor(seconds)); }

}  // namespace stagetest
