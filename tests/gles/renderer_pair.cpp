/*
 * Draws one list through two renderers in turn and boils the two frames down to a few numbers. The
 * renderers share the pixel slot of each texture, so draw() empties those slots around each pass.
 * Both frames end up as RGBA bytes, which compare() measures, withinTolerance() judges, and
 * differencePicture() and describe() turn into something to look at.
 */
#include "renderer_pair.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "stage/texture.h"

namespace stagetest {

void keepDrawLists(stage::Platform& platform, KeptListRenderer*& out) {
  auto kept = std::make_unique<KeptListRenderer>();
  // The platform owns the renderer after the move, so `out` is valid only while the platform keeps
  // it.
  out = kept.get();
  platform.renderer = std::move(kept);
}

std::unique_ptr<RendererPair> RendererPair::open(int width, int height, std::string& error,
                                                 bool smooth) {
  std::unique_ptr<RendererPair> pair(new RendererPair);
  // The context is opened before the GL ES renderer is made; as the first member it is also
  // destroyed last, after both renderers.
  pair->gl_ = EglPbuffer::open(width, height, error);
  if (!pair->gl_) return nullptr;
  auto options = stage::sdl::OffscreenRenderer::defaultOptions();
  options.smoothScaling = smooth;
  pair->software_ = stage::sdl::OffscreenRenderer::create(width, height, error, options);
  if (!pair->software_) return nullptr;
  pair->gles_ = std::make_unique<stage::gles::GlesRenderer>(
      pair->decoder_, stage::gles::GlesRenderer::Options{.smoothScaling = smooth});
  pair->gles_->setOutputSize(width, height);
  return pair;
}

namespace {
void forgetPixels(const stage::DrawList& list) {
  for (const stage::DrawQuad& q : list.quads()) {
    if (q.texture) q.texture->rendererData.reset();
  }
}
}  // namespace

Frames RendererPair::draw(const stage::DrawList& list) {
  Frames frames;
  forgetPixels(list);
  software_->renderFrame(list);
  frames.software = softwarePixels(*software_);
  forgetPixels(list);
  gles_->renderFrame(list);
  // A failed read gives an empty image, which compare() reports as a frame of another size.
  frames.gles = gles_->readOutput().value_or(stage::Image{});
  forgetPixels(list);
  return frames;
}

stage::Image softwarePixels(const stage::sdl::OffscreenRenderer& renderer) {
  SDL_Surface* s = renderer.surface();
  stage::Image image{s->w,
                     s->h,
                     std::vector<std::uint8_t>(std::size_t(s->w) * s->h * 4),
                     true,
                     {{0, 0}, {float(s->w), float(s->h)}}};
  SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                    image.rgba.data(), s->w * 4);
  // Alpha is made opaque, so whole-buffer comparisons and written pictures depend on colour alone.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

// For two pixels, one equal and one apart by 10, 0 and 70: the sum is 80, the mean 80 / 6 = 13.3,
// the largest 70 and the far share 0.5. A difference of exactly 64 is not far.
FrameDifference compare(const stage::Image& a, const stage::Image& b) {
  FrameDifference d;
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() ||
      a.rgba.empty()) {
    d.sameSize = false;
    return d;
  }
  double sum = 0;
  std::size_t far = 0;
  for (std::size_t p = 0; p < a.rgba.size(); p += 4) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int diff = std::abs(int(a.rgba[p + c]) - int(b.rgba[p + c]));
      sum += diff;
      worst = std::max(worst, diff);
    }
    d.largest = std::max(d.largest, worst);
    if (worst > kFarChannel) ++far;
  }
  const double pixels = static_cast<double>(a.rgba.size() / 4);
  d.meanChannel = sum / (pixels * 3);
  d.farPixels = static_cast<double>(far) / pixels;
  return d;
}

bool withinTolerance(const FrameDifference& d) {
  // sameSize has to be tested, because frames that can't be compared keep zero differences, which
  // would pass both bounds.
  return d.sameSize && d.meanChannel <= kMeanChannelTolerance && d.farPixels <= kFarPixelTolerance;
}

stage::Image differencePicture(const stage::Image& a, const stage::Image& b) {
  stage::Image out = a;
  if (a.rgba.size() != b.rgba.size()) return out;
  for (std::size_t i = 0; i < out.rgba.size(); ++i) {
    const int diff =
        (i % 4 == 3) ? 255 : std::min(255, 4 * std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    out.rgba[i] = static_cast<std::uint8_t>(diff);
  }
  return out;
}

std::string describe(const FrameDifference& d) {
  if (!d.sameSize) return "frames of different sizes (or none)";
  char text[160];
  std::snprintf(text, sizeof text,
                "mean channel difference %.3f, %.3f %% of pixels far apart, "
                "largest %d",
                d.meanChannel, 100 * d.farPixels, d.largest);
  return text;
}

}  // namespace stagetest
