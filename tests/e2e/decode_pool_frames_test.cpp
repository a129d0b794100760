// Pictures decoded ahead on the renderer's worker pool: the game on the real asset pack draws
// exactly the same pixels, frame after frame, as with every picture decoded on the frame
// thread, into a first scene and through a fade into the next; a picture the game makes later
// is queued as it is made.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "app/app_entry.h"
#include "sdl/sdl_image_decoder.h"
#include "sdl/sdl_offscreen_renderer.h"
#include "stage/application.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/headless_stage.h"

namespace {

// The game launched into `firstScene` on a software renderer with `workers` decode threads.
struct GameRun {
  explicit GameRun(int workers, const std::string& firstScene)
      : h({.realAssets = true, .platformSetup = [&](stage::Platform& p) {
             auto options = stage::sdl::OffscreenRenderer::defaultOptions();
             options.decodeWorkers = workers;
             std::string error;
             auto out = stage::sdl::OffscreenRenderer::create(960, 640, error, options);
             EXPECT_TRUE(out) << error;
             renderer = out.get();
             p.renderer = std::move(out);
             p.images = std::make_unique<stage::sdl::SdlImageDecoder>();
           }}) {
    h->seedRandom(7);
    app = stablestyle::makeApplication(
        [firstScene](stage::Stage& s) { return stablestyle::makeSceneByName(s, firstScene); });
    EXPECT_TRUE(app->didFinishLaunching(h.stage()));
  }
  std::size_t drawAndCountPrepared() {
    h->drawFrame();
    return renderer->renderer().stats().prepared;
  }
  stage::sdl::OffscreenRenderer* renderer = nullptr;
  stagetest::HeadlessStage h;
  std::unique_ptr<stage::Application> app;
};

// The first row where the two frames differ, or -1.
int firstDifferentRow(SDL_Surface* a, SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                    static_cast<Uint8*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0) {
      return y;
    }
  }
  return -1;
}

TEST(DecodePoolFrames, AScenesFramesAreTheSameWithAndWithoutThePool) {
  struct Case {
    const char* first;
    const char* next;  // entered through a fade of a second; null: the first scene alone
  };
  const Case cases[] = {{"cleaning", nullptr}, {"main-menu", "cleaning"}, {"cleaning", "spa"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + (c.next ? std::string(" then ") + c.next : ""));
    GameRun pooled(4, c.first), alone(0, c.first);
    ASSERT_EQ(pooled.renderer->renderer().stats().prepared, 0u);
    std::size_t prepared = 0;
    auto compareFrames = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        pooled.h.stepFrames(1);
        alone.h.stepFrames(1);
        prepared += pooled.drawAndCountPrepared();
        EXPECT_EQ(alone.drawAndCountPrepared(), 0u);
        ASSERT_EQ(firstDifferentRow(pooled.renderer->surface(), alone.renderer->surface()), -1)
            << "frame " << pooled.h->frame();
      }
    };
    compareFrames(3);
    if (c.next) {
      pooled.h->replaceScene(stablestyle::makeSceneByName(pooled.h.stage(), c.next), 1.0);
      alone.h->replaceScene(stablestyle::makeSceneByName(alone.h.stage(), c.next), 1.0);
      compareFrames(40);  // the fade and a few frames after it
    }
    EXPECT_GT(prepared, 20u) << "pictures drawn from the pool's decodes";
  }
}

// A picture made while a scene runs (a grid's thumbnails, a captured snapshot) is queued for
// decoding when the game asks for it, not at its first draw; without workers nothing is queued.
TEST(DecodePoolFrames, APictureMadeWhileASceneRunsIsQueuedAsItIsMade) {
  for (const int workers : {4, 0}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    GameRun run(workers, "cleaning");
    run.h.stepFrames(1);
    run.drawAndCountPrepared();
    const auto sprite = stage::Sprite::create(run.h.stage(), "MakeUp/hand.png");
    ASSERT_TRUE(sprite && sprite->texture());
    EXPECT_EQ(sprite->texture()->rendererData != nullptr, workers > 0) << "queued when made";
    run.h->runningScene()->addChild(sprite, 1000);
    run.h.stepFrames(1);
    EXPECT_EQ(run.drawAndCountPrepared(), workers > 0 ? 1u : 0u) << "drawn from the queue";
    EXPECT_NE(sprite->texture()->rendererData, nullptr) << "drawn";
  }
}

// A host that waits between frames (for a transfer) uploads the pictures decoded meanwhile: the
// first frame then draws them as they are, the same pixels as decoding them at that draw.
TEST(DecodePoolFrames, PicturesUploadedWhileWaitingDrawTheSameFrames) {
  GameRun pooled(4, "cleaning"), alone(0, "cleaning");
  std::size_t uploaded = 0;
  int idle = 0;  // polls in a row that found nothing finished
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (idle < 200 && std::chrono::steady_clock::now() < until) {
    if (pooled.h->uploadDecoded()) {
      ++uploaded;
      idle = 0;
    } else {
      ++idle;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_GT(uploaded, 20u) << "the first frame's pictures";
  EXPECT_FALSE(alone.h->uploadDecoded()) << "nothing is decoded ahead without workers";
  pooled.h.stepFrames(1);
  alone.h.stepFrames(1);
  pooled.drawAndCountPrepared();
  alone.drawAndCountPrepared();
  EXPECT_EQ(firstDifferentRow(pooled.renderer->surface(), alone.renderer->surface()), -1);
}

}  // namespace
