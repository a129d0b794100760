// Whole frames of the game's screens drawn by the GL ES renderer and by the software renderer,
// from the same draw list of the same stage time, compared pixel by pixel within the tolerance
// of renderer_pair.h; on a surface of the design size and on a larger one (scaled pictures).
// Each renderer also draws the very same pixels from the list with its hidden quads and
// without them (stage/hidden_quads.h).
// With STAGE_GLES_SCREENS_DIR set, both frames of each screen are written there to be looked at.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/scene_factories.h"
#include "renderer_pair.h"
#include "stage/png_writer.h"
#include "support/cleaning_play.h"

namespace {

stagetest::HeadlessStageOptions keepingDrawLists(stagetest::KeptListRenderer*& kept) {
  stagetest::HeadlessStageOptions o = stagetest::cleaningStageOptions();
  o.platformSetup = [&kept](stage::Platform& p) { stagetest::keepDrawLists(p, kept); };
  return o;
}

struct Output {
  int width, height;
  bool smooth;
  friend void PrintTo(const Output& o, std::ostream* os) {
    *os << o.width << " x " << o.height << (o.smooth ? " linear" : " nearest");
  }
};

// Made before the play's stage, which puts its renderer here.
struct KeptListSlot {
  stagetest::KeptListRenderer* kept = nullptr;
};

class GlesScreens : private KeptListSlot,
                    public stagetest::CleaningPlay,
                    public ::testing::WithParamInterface<Output> {
 protected:
  GlesScreens() : CleaningPlay(keepingDrawLists(kept)) {}

  void SetUp() override {
    std::string error;
    pair = stagetest::RendererPair::open(GetParam().width, GetParam().height, error,
                                         GetParam().smooth);
    ASSERT_TRUE(pair) << error;
  }

  // The frame of this moment, drawn by both renderers and compared.
  void expectSameFrame(const std::string& screen) {
    SCOPED_TRACE(screen);
    h->drawFrame();
    ASSERT_NE(kept, nullptr);
    ASSERT_FALSE(kept->list.quads().empty());
    const stagetest::Frames frames = pair->draw(kept->list);
    const stagetest::FrameDifference d = stagetest::compare(frames.software, frames.gles);
    EXPECT_TRUE(stagetest::withinTolerance(d)) << stagetest::describe(d);
    expectSameWithHiddenQuads();
    if (const char* dir = std::getenv("STAGE_GLES_SCREENS_DIR")) {
      const std::string base =
          std::string(dir) + "/" + screen + "-" + std::to_string(GetParam().width) + "-";
      stage::writePngFile(base + "gles.png", frames.gles);
      stage::writePngFile(base + "software.png", frames.software);
      stage::writePngFile(base + "difference.png",
                          stagetest::differencePicture(frames.software, frames.gles));
      std::printf("%s at %d x %d: %s\n", screen.c_str(), GetParam().width, GetParam().height,
                  stagetest::describe(d).c_str());
    }
  }

  // The pictures of the frame are decoded now, so their opaque interiors are known: the list
  // with the quads they hide draws the same pixels in each renderer as the list without them.
  void expectSameWithHiddenQuads() {
    h->setCullingHiddenQuads(false);
    stage::DrawList all;
    h->collectDrawList(all);
    h->setCullingHiddenQuads(true);
    stage::DrawList shown;
    h->collectDrawList(shown);
    const stagetest::Frames with = pair->draw(all), without = pair->draw(shown);
    EXPECT_TRUE(with.gles.rgba == without.gles.rgba) << "GL ES, with the hidden quads";
    EXPECT_TRUE(with.software.rgba == without.software.rgba) << "software, with the hidden quads";
    hiddenQuads += all.quads().size() - shown.quads().size();
  }

  void run(std::shared_ptr<stage::Scene> (*factory)(stage::Stage&)) {
    h->runWithScene(factory(h.stage()));
  }

  std::unique_ptr<stagetest::RendererPair> pair;
  std::size_t hiddenQuads = 0;  // in the lists compared with and without them
};

TEST_P(GlesScreens, SplashMainMenuAndSelectionWithItsBanner) {
  run(stablestyle::makeSplashScene);
  wait(1.0);
  expectSameFrame("splash");
  run(stablestyle::makeMainMenuScene);
  wait(3.5);
  expectSameFrame("main-menu");
  run(stablestyle::makeSelectionScene);
  wait(1.0);
  expectSameFrame("selection-banner");
  tapNode("cross");
  wait(3.0);
  expectSameFrame("selection");
  EXPECT_GT(hiddenQuads, 0u);
}

TEST_P(GlesScreens, CleaningWithTheWallHalfPaintedAndItsLevelUpPopUp) {
  start();
  wait(2.2);         // the "Getting ready" overlay over the banner has gone
  tapNode("cross");  // the banner over the activity closes
  waitUntil(6.0);    // the 4 s check saw it closed, and the pot is armed 2 s later
  playUpTo(stagetest::CleaningStep::paint);
  openColourChooser();
  tapNode("Colourgrid/brush1");
  wait(2.0);
  rub("btn2", "TopColour", 120);
  expectSameFrame("cleaning-half-painted");
  wait(2.0);
  rub("btn2", "TopColour", 121);
  wait(2.0);
  for (int s = static_cast<int>(stagetest::CleaningStep::rubbish);
       s <= static_cast<int>(stagetest::CleaningStep::bee); ++s) {
    play(static_cast<stagetest::CleaningStep>(s));
  }
  wait(2.0);
  ASSERT_NE(node("LevelUp"), nullptr);
  expectSameFrame("level-up");
  EXPECT_GT(hiddenQuads, 0u);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, GlesScreens,
                         ::testing::Values(Output{960, 640, false}, Output{1440, 960, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) +
                                  (info.param.smooth ? "Smooth" : "Nearest");
                         });

}  // namespace
