#pragma once
// The GL ES renderer beside the software renderer, for pixel comparisons: a frame's draw list,
// kept by the stage's own renderer (KeptListRenderer), is drawn by both, at one output size,
// and the two frames are compared channel by channel (FrameDifference).
//
//   auto pair = RendererPair::open(960, 640, error);
//   h->drawFrame();                               // the stage's renderer keeps the list
//   const Frames frames = pair->draw(kept->list);
//   EXPECT_TRUE(withinTolerance(compare(frames.software, frames.gles)));

#include <memory>
#include <string>

#include "egl_pbuffer.h"
#include "gles/gles_renderer.h"
#include "sdl/sdl_image_decoder.h"
#include "sdl/sdl_offscreen_renderer.h"
#include "stage/draw_list.h"
#include "stage/platform.h"
#include "stage/ports.h"

namespace stagetest {

// The stage's renderer in a comparison: it draws nothing and keeps the last frame's list.
class KeptListRenderer : public stage::Renderer {
 public:
  void renderFrame(const stage::DrawList& drawn) override { list = drawn; }
  bool writeLastFrame(const std::string&) override { return false; }
  bool hasPixels() const override { return false; }
  stage::DrawList list;
};

// Puts a KeptListRenderer into the platform; `out` points to it.
void keepDrawLists(stage::Platform& platform, KeptListRenderer*& out);

struct Frames {
  stage::Image software, gles;
};

class RendererPair {
 public:
  // Null, with `error` set, when there is no GL ES context or no software renderer.
  static std::unique_ptr<RendererPair> open(int width, int height, std::string& error,
                                            bool smooth = false);
  // `list` drawn by the software renderer and then by the GL ES renderer. Each starts from the
  // pictures undecoded (the two keep their pixels in the same slot of each texture).
  Frames draw(const stage::DrawList& list);
  stage::gles::GlesRenderer& gles() { return *gles_; }
  EglPbuffer& context() { return *gl_; }

 private:
  RendererPair() = default;
  std::unique_ptr<EglPbuffer> gl_;
  stage::sdl::SdlImageDecoder decoder_;
  std::unique_ptr<stage::sdl::OffscreenRenderer> software_;
  std::unique_ptr<stage::gles::GlesRenderer> gles_;
};

// The pixels of a software renderer's surface.
stage::Image softwarePixels(const stage::sdl::OffscreenRenderer& renderer);

// How two frames of one size differ, over the colour channels (alpha is not compared).
struct FrameDifference {
  double meanChannel = 0;  // mean absolute difference of a channel, 0..255
  double farPixels = 0;    // share of pixels with a channel more than kFarChannel apart
  int largest = 0;         // largest difference of a channel
  bool sameSize = true;
};
inline constexpr int kFarChannel = 64;
// The tolerance of the comparisons (docs/engine.md, "The GL ES renderer"): on average a channel
// within 2 of 255, and at most 1.5 % of the pixels more than kFarChannel apart. The two
// rasterisers round the edges of turned and scaled pictures differently (small particles
// most); the game's screens measure at most 1.4 and 0.73 %, while a missing picture of any
// size or a wrong blend over the screen passes both bounds by far.
inline constexpr double kMeanChannelTolerance = 2.0;
inline constexpr double kFarPixelTolerance = 0.015;

FrameDifference compare(const stage::Image& a, const stage::Image& b);
bool withinTolerance(const FrameDifference& d);
// A picture of where two frames of one size differ: each channel's difference, four times as
// bright.
stage::Image differencePicture(const stage::Image& a, const stage::Image& b);
std::string describe(const FrameDifference& d);

}  // namespace stagetest
