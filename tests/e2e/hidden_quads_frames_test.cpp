// Hidden quads culled from the draw list: across the whole-game tour (tests/e2e/whole_game.script
// and the legs of scripts/tours, played by the script driver on the desktop's ports with the
// real asset pack), every sampled frame is drawn twice by the software renderer, with the
// hidden quads and without them, and the two frames must be the same pixels.

#include <gtest/gtest.h>

#include <cstdio>

#include "desktop_platform.h"
#include "e2e/tour_frames.h"
#include "sdl/sdl_offscreen_renderer.h"
#include "stage/draw_list.h"
#include "stage/stage.h"
#include "support/temp_dir.h"

namespace {

namespace desktop = stablestyle::desktop;

TEST(HiddenQuadsFrames, EveryScreenOfTheTourDrawsTheSamePixelsWithoutItsHiddenQuads) {
  stagetest::TempDir data;
  auto dp = desktop::makeDesktopPlatform(desktop::RunMode::headless, nullptr, STAGE_ASSET_ROOT,
                                         data.path() + "/");
  std::string error;
  auto out = stage::sdl::OffscreenRenderer::create(960, 640, error);
  ASSERT_TRUE(out) << error;
  stage::sdl::OffscreenRenderer* renderer = out.get();
  dp.platform.renderer = std::move(out);
  std::size_t culled = 0;
  const auto sameWithoutHidden = [&](stage::Stage& stage) {
    stage::DrawList all, shown;
    stage.setCullingHiddenQuads(false);
    stage.collectDrawList(all);
    stage.drawFrame();
    const auto everything = stagetest::pixelsOf(renderer->surface());
    stage.setCullingHiddenQuads(true);
    stage.collectDrawList(shown);
    stage.drawFrame();
    culled += all.quads().size() - shown.quads().size();
    return stagetest::pixelsOf(renderer->surface()) == everything;
  };
  const auto frames =
      stagetest::playTourComparing(std::move(dp), data.path(), 4, sameWithoutHidden);

  std::printf("%d frames compared, %zu hidden quads culled in them\n", frames.compared, culled);
  EXPECT_GT(frames.compared, 1000) << "frames of every screen compared";
  EXPECT_GT(culled, 10000u) << "hidden quads were culled";
  EXPECT_EQ(frames.different, 0) << "first at frame " << frames.firstDifferent;
}

}  // namespace
