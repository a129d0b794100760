// Copies of a texel a pixel sampled nearest by the SDL renderer on OpenGL (Mesa's software
// OpenGL in a window on an X display of its own): across the whole-game tour, every sampled
// frame is drawn twice, once with every copy filtered linearly and once with the copies of a
// texel a pixel sampled nearest, and the two frames read back must be the same pixels; with
// SDL's render batching on (as the program runs) and off (as when a driver is asked for by
// name). A texture drawn both ways in one frame keeps each draw's filtering.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "desktop_platform.h"
#include "e2e/tour_frames.h"
#include "sdl/sdl_renderer.h"
#include "sdl/sdl_window.h"
#include "stage/stage.h"
#include "support/temp_dir.h"
#include "support/virtual_display.h"

namespace {

namespace desktop = stablestyle::desktop;
using stage::sdl::SdlRenderer;

// One display for the suite: SDL's video stays up on it once a window opened.
class NearestCopiesFrames : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() {
    display = std::make_unique<stagetest::VirtualDisplay>(1280, 800);
    unsetenv("SDL_VIDEODRIVER");
  }
  static void TearDownTestSuite() { display.reset(); }
  static inline std::unique_ptr<stagetest::VirtualDisplay> display;
};

TEST_P(NearestCopiesFrames, EveryScreenOfTheTourLooksTheSameOnOpenGl) {
  const bool batching = GetParam();
  ASSERT_TRUE(display->ok()) << "Xvfb could not be started";
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, batching ? "1" : "0");
  std::string error;
  auto window = stage::sdl::SdlWindow::open("frames", 960, 640, error);
  ASSERT_TRUE(window) << error;
  ASSERT_EQ(window->rendererName(), "opengl");

  stagetest::TempDir data;
  auto dp = desktop::makeDesktopPlatform(desktop::RunMode::headless, nullptr, STAGE_ASSET_ROOT,
                                         data.path() + "/");
  auto made = std::make_unique<SdlRenderer>(window->renderer(), SdlRenderer::Options{});
  SdlRenderer* renderer = made.get();
  dp.platform.renderer = std::move(made);
  std::size_t nearest = 0;
  const auto drawn = [&](stage::Stage& stage, bool nearestWhereExact) {
    renderer->setNearestWhereExact(nearestWhereExact);
    renderer->keepNextFrame();
    stage.drawFrame();
    nearest += renderer->stats().exact;
    const SDL_Surface* frame = renderer->keptFrame();
    return frame ? stagetest::pixelsOf(frame) : std::vector<std::uint8_t>{};
  };
  const auto sameWhenNearest = [&](stage::Stage& stage) {
    const auto linear = drawn(stage, false);
    return !linear.empty() && drawn(stage, true) == linear;
  };
  const auto frames = stagetest::playTourComparing(std::move(dp), data.path(), 8, sameWhenNearest);

  std::printf("%d frames compared, %zu copies sampled nearest in them\n", frames.compared, nearest);
  EXPECT_GT(frames.compared, 500) << "frames of every screen compared";
  EXPECT_GT(nearest, 10000u) << "copies were sampled nearest";
  EXPECT_EQ(frames.different, 0) << "first at frame " << frames.firstDifferent;
}

INSTANTIATE_TEST_SUITE_P(Batching, NearestCopiesFrames, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
