#pragma once
// The Renderer port on an SDL_Renderer (a window's, or a software one on a surface):
//   - textured quads with tint and alpha, alpha blending, additive blending for particles;
//   - rectangles (axis-aligned, rotated, mirrored) through SDL_RenderCopyExF, which the
//     software renderer draws faster; skewed quads, and turned ones far larger than the output
//     (the software renderer would turn them through a scratch picture of their whole size),
//     through SDL_RenderGeometry, batched while consecutive quads share a texture and blend
//     mode; geometry reaching far beyond the output is clipped to it first, and rectangles
//     far off it are clamped before they become pixels;
//   - solid quads (the fade's black, panels) as filled rectangles or geometry;
//   - web views as a white panel with a border and the address in the built-in bitmap font;
//   - pictures decoded when first drawn (SdlImageDecoder, or the decoder given) and kept as
//     textures in Texture::rendererData, once per renderer, uploaded in the renderer's own
//     pixel format (ARGB8888: the software renderer's copies then convert nothing); a picture
//     of one colour drawn upright is drawn as a fill of that colour, tinted (within one level
//     of the copy's rounding); those of a scene about to be shown (prepare)
//     are decoded ahead on a small worker pool and uploaded by the frame that first draws
//     them; opaque pictures drawn upright at full opacity
//     without tint are copied without blending (the same pixels, a fraction of the work),
//     and upright copies of a texel a pixel are sampled nearest (the same pixels as linear
//     filtering, far cheaper on llvmpipe);
//   - design space stretched to the output with exact fit;
//   - writeLastFrame: the last frame as PNG, read back straight from a surface target; for a
//     window, the pixels of the back buffer read between drawing and presenting a frame asked
//     for with keepNextFrame (scaled to the design size), so a capture is what the window
//     shows; encoded by a stage::PngEncoder kept with the renderer (straight from the frame's
//     32-bit pixels) and written whole, so a failed write leaves the
//     file as it was; false (and reported) when the frame was not kept or the file cannot be
//     written.
// Leaves out: clipping nodes, shaders, texture atlases; a picture SDL2_image cannot decode
// draws nothing and is reported once.

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sdl/sdl_image_decoder.h"
#include "sdl/sdl_reporter.h"
#include "stage/decode_pool.h"
#include "stage/draw_list.h"
#include "stage/file_stamp.h"
#include "stage/png_writer.h"
#include "stage/ports.h"

namespace stage::sdl {

class SdlRenderer : public Renderer {
 public:
  struct Options {
    Size design{960, 640};
    // True when the pixels of a presented frame can still be read back (a software renderer
    // on a surface); a window's back buffer cannot be trusted after present.
    bool readsBackAfterPresent = false;
    // The surface a software renderer draws into, when there is one: captures encode its
    // pixels as they are, without reading them back through the renderer first.
    SDL_Surface* target = nullptr;
    // Linear filtering of scaled pictures (cheap on a GPU; the software renderer is faster
    // with nearest-pixel scaling).
    bool smoothScaling = true;
    // Upright copies of a texel a pixel sampled nearest: each pixel's centre falls on a
    // texel's centre, where linear filtering gives that texel's colour, and a software
    // rasteriser (Mesa's llvmpipe) samples nearest far cheaper.
    bool nearestWhereExact = true;
    // Opaque pictures copied without blending where that gives the same pixels.
    bool unblendedOpaque = true;
    // Pictures of one colour drawn upright as fills of that colour (off: copied as any other).
    bool fillsUniformPictures = true;
    // Threads that decode the pictures of a scene about to be shown (prepare); 0 decodes
    // every picture on the frame thread when it is first drawn.
    int decodeWorkers = DecodePool::workersFor(std::thread::hardware_concurrency());
    // The decoder of the pictures, which must outlive the renderer; null: an SdlImageDecoder
    // of the renderer's own.
    ImageDecoder* decoder = nullptr;
    // How SDL_image's format libraries are started (the flags of those that are): null for
    // IMG_Init; a test gives one that starts fewer.
    int (*initImage)(int flags) = nullptr;
  };
  // Draws through `renderer`, which must outlive this object.
  SdlRenderer(SDL_Renderer* renderer, Options options);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void renderFrame(const DrawList& list) override;
  bool writeLastFrame(const std::string& path) override;
  // The frame of the surface it draws into (Options::target, ARGB8888 or RGB888); false for
  // any other renderer.
  bool copyLastFrame(FramePixels& into) override;
  void keepNextFrame() override { keepNext_ = true; }
  void prepare(const DrawList& list) override;
  void prepareTexture(const Texture& texture) override;
  bool uploadDecoded() override;
  bool hasPixels() const override { return true; }

  Reporter& reporter() { return reporter_; }
  // To compare frames: copies of a texel a pixel filtered as any other (off) or nearest.
  void setNearestWhereExact(bool on) { options_.nearestWhereExact = on; }
  // The pixels of the last frame drawn after keepNextFrame on a window, or null.
  const SDL_Surface* keptFrame() const { return kept_.get(); }

  // What the last frame cost in SDL calls.
  struct Stats {
    std::size_t quads = 0;      // quads in the list
    std::size_t copies = 0;     // SDL_RenderCopy / SDL_RenderCopyExF calls
    std::size_t unblended = 0;  // of those, copies of opaque pictures without blending
    std::size_t exact = 0;      // of those, copies of a texel a pixel (sampled nearest)
    std::size_t fills = 0;      // SDL_RenderFillRect calls
    std::size_t geometry = 0;   // SDL_RenderGeometry calls (batches)
    std::size_t skipped = 0;    // quads with no pixels to show
    std::size_t prepared = 0;   // pictures first drawn in this frame that prepare had queued
  };
  const Stats& stats() const { return stats_; }

 private:
  struct TextureEntry;
  struct Batch;
  void draw(const DrawList& list, int width, int height);
  void drawQuad(const DrawQuad& q, float sx, float sy);
  bool copyRect(const DrawQuad& q, const SDL_FPoint (&p)[4], TextureEntry& entry);
  void fillRect(const DrawQuad& q, const SDL_FPoint (&p)[4]);
  void drawSolid(const DrawQuad& q, const SDL_FPoint (&p)[4]);
  void drawAsSolid(const DrawQuad& q, const SDL_FPoint (&p)[4], Color4 colour);
  // `entry` null: a solid quad.
  void appendGeometry(const DrawQuad& q, const SDL_FPoint (&p)[4], TextureEntry* entry);
  void flushGeometry();
  std::vector<SDL_Vertex> clipToOutput(std::vector<SDL_Vertex> polygon) const;
  void drawWebView(const WebViewPanel& panel, float sx, float sy);
  void drawStats(const std::string& text, float sx, float sy);
  // Text in the built-in font from (left, top) in output pixels, `px` pixels a font dot,
  // wrapped at `right` and cut at `bottom`.
  void drawText(const std::string& text, float left, float top, float right, float bottom,
                float px);
  TextureEntry* entryFor(const Texture& texture);
  // Linear filtering where smoothScaling asks for it, else nearest.
  SDL_ScaleMode scaledMode() const;
  void useScaleMode(TextureEntry& entry, SDL_ScaleMode mode);
  // Makes the texture of `entry` from `image`, or reports the picture it could not use.
  void finishEntry(const Texture& texture, std::optional<Image> image, TextureEntry& entry);
  TextureEntry& newEntry(const Texture& texture);
  void takeDecoded(const Texture& texture, TextureEntry& entry);
  Uint32 uploadFormat() const;
  void toUploadOrder(Image& image) const;
  void upload(const Image& image, TextureEntry& entry);
  struct SurfaceFree {
    void operator()(SDL_Surface* s) const;
  };
  // The output's pixels, or null (reported) when they cannot be read.
  SDL_Surface* readPixels(int width, int height);
  bool writeAtDesignSize(SDL_Surface* frame, const std::string& path);
  bool writeSurface(SDL_Surface* frame, const std::string& path);

  SDL_Renderer* renderer_;
  Options options_;
  SdlImageDecoder ownDecoder_;
  ImageDecoder& decoder_;
  DecodePool pool_;
  // Entries of a scene's first frame with a queued decode, oldest first, for uploadDecoded; an
  // entry lives only as long as its texture (which holds it), so the texture of an entry that
  // locks is alive.
  struct Queued {
    std::weak_ptr<TextureEntry> entry;
    const Texture* texture = nullptr;
  };
  std::deque<Queued> queued_;
  Reporter reporter_;
  Stats stats_;
  // Expires with this renderer, so textures it made are not destroyed through a dead one.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  std::unique_ptr<Batch> batch_;
  bool drewFrame_ = false;
  bool keepNext_ = false;
  std::unique_ptr<SDL_Surface, SurfaceFree> kept_;  // a window's last frame, when kept
  // The pixels of the last frame written as a file, in upload order, while that file is the
  // one written: the game shows a capture right after taking it, and its texture is then made
  // from these instead of decoding the file again.
  struct WrittenFrame {
    std::string path;
    FileStamp stamp;  // of the file as written
    Image pixels;
  };
  std::optional<WrittenFrame> written_;
  void keepWritten(const std::string& path, const std::uint32_t* xrgb, int width, int height,
                   std::size_t pitch);
  std::optional<Image> takeWritten(const Texture& texture);
  PngEncoder encoder_;
  // Turned or mirrored rectangles longer than this (pixels) go through geometry instead, and
  // geometry with a corner farther out than clipBeyond_ is clipped to the output first.
  float turnedCopyLimit_ = 0, clipBeyond_ = 0;
  float outputWidth_ = 0, outputHeight_ = 0;
  // The format textures are made in: the renderer's first (its own), so that copies need no
  // conversion; RGBA32 unless that is ARGB8888.
  Uint32 textureFormat_ = SDL_PIXELFORMAT_RGBA32;
};

}  // namespace stage::sdl
