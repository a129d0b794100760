// Hidden quads culled from the draw list: across the whole-game tour (tests/e2e/whole_game.script
// and the legs of scripts/tours, played by the script driver on the desktop's ports with the
// real asset pack), every sampled frame is drawn twice by the software renderer, with the
// hidden quads and without them, and the two frames must be the same pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/app_entry.h"
#include "desktop_platform.h"
#include "frame_loops.h"
#include "script_driver.h"
#include "script_parser.h"
#include "sdl/sdl_offscreen_renderer.h"
#include "stage/application.h"
#include "stage/draw_list.h"
#include "stage/stage.h"
#include "support/temp_dir.h"

namespace {

namespace desktop = stablestyle::desktop;

std::string tourScript() {
  std::ostringstream text;
  text << std::ifstream(std::string(STABLESTYLE_E2E_DIR) + "/whole_game.script").rdbuf();
  std::vector<std::filesystem::path> legs;
  for (const auto& e : std::filesystem::directory_iterator(std::string(STABLESTYLE_E2E_DIR) +
                                                           "/../../scripts/tours")) {
    if (e.path().extension() == ".leg") legs.push_back(e.path());
  }
  std::sort(legs.begin(), legs.end());
  for (const auto& leg : legs) text << std::ifstream(leg).rdbuf();
  return text.str();
}

std::vector<std::uint8_t> pixelsOf(SDL_Surface* s) {
  const auto* p = static_cast<const std::uint8_t*>(s->pixels);
  return {p, p + static_cast<std::ptrdiff_t>(s->pitch) * s->h};
}

// The headless loop, drawing every `every`-th frame twice to compare.
class ComparingLoop : public desktop::FrameLoop {
 public:
  ComparingLoop(stage::Stage& stage, desktop::TransferGate* gate,
                stage::sdl::OffscreenRenderer& out, int every)
      : inner_(stage, gate), stage_(stage), out_(out), every_(every) {}
  void frame() override {
    inner_.frame();
    if (++frames_ % every_ == 0 && !stage_.needsPixels()) compare();
  }
  bool drawNow() override { return inner_.drawNow(); }
  bool finished() const override { return inner_.finished(); }

  int compared = 0, different = 0;
  std::size_t culled = 0;
  std::uint64_t firstDifferent = 0;

 private:
  void compare() {
    stage::DrawList all, shown;
    stage_.setCullingHiddenQuads(false);
    stage_.collectDrawList(all);
    stage_.drawFrame();
    const auto everything = pixelsOf(out_.surface());
    stage_.setCullingHiddenQuads(true);
    stage_.collectDrawList(shown);
    stage_.drawFrame();
    culled += all.quads().size() - shown.quads().size();
    ++compared;
    if (pixelsOf(out_.surface()) != everything && different++ == 0) {
      firstDifferent = stage_.frame();
    }
  }

  desktop::HeadlessLoop inner_;
  stage::Stage& stage_;
  stage::sdl::OffscreenRenderer& out_;
  int every_;
  int frames_ = 0;
};

TEST(HiddenQuadsFrames, EveryScreenOfTheTourDrawsTheSamePixelsWithoutItsHiddenQuads) {
  stagetest::TempDir data;
  auto dp = desktop::makeDesktopPlatform(desktop::RunMode::headless, nullptr, STAGE_ASSET_ROOT,
                                         data.path() + "/");
  std::string error;
  auto out = stage::sdl::OffscreenRenderer::create(960, 640, error);
  ASSERT_TRUE(out) << error;
  stage::sdl::OffscreenRenderer* renderer = out.get();
  dp.platform.renderer = std::move(out);
  stage::Stage stage(std::move(dp.platform));
  stage.seedRandom(1);
  auto app = stablestyle::makeApplication({}, "http://127.0.0.1:9");
  ComparingLoop loop(stage, dp.transfers.get(), *renderer, 4);
  desktop::ScriptDriver driver(stage, *app, loop, data.path());
  stage.setSurfaceAttributes(app->surfaceAttributes());
  ASSERT_TRUE(app->didFinishLaunching(stage));
  desktop::ScriptError scriptError;
  const auto script = desktop::parseScript(tourScript(), scriptError);
  ASSERT_TRUE(script) << scriptError.message;
  ASSERT_TRUE(driver.run(*script, 0, scriptError)) << scriptError.message;

  std::printf("%d frames compared, %zu hidden quads culled in them\n", loop.compared, loop.culled);
  EXPECT_GT(loop.compared, 1000) << "frames of every screen compared";
  EXPECT_GT(loop.culled, 10000u) << "hidden quads were culled";
  EXPECT_EQ(loop.different, 0) << "first at frame " << loop.firstDifferent;
}

}  // namespace
