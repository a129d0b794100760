#pragma once
// The Renderer port on OpenGL ES 2.0, drawing into the GL context the host has made current on
// the calling thread (a phone's GLSurfaceView renderer thread, an SDL window's GL ES context, a
// pbuffer of EGL in the tests):
//   - textured and solid quads with tint and alpha, in drawing order, batched while quads share
//     a texture and a blend mode: alpha blending, additive blending for particles (the blend
//     equations of the SDL renderer, so both give the same pixels), and none for opaque
//     pictures and colours at full opacity (the same pixels, less work where the processor
//     fills them);
//   - one shader pair; solid quads sample a 1 x 1 white texture;
//   - design space stretched to the output with exact fit (setOutputSize: the pixels of the
//     surface, which the host knows);
//   - pictures decoded by the given ImageDecoder and uploaded as RGBA textures when first
//     drawn, linear or nearest filtering, kept in Texture::rendererData; a picture larger than
//     GL_MAX_TEXTURE_SIZE is not drawn and is reported once. With decode workers, a picture the
//     game makes or a scene about to be shown draws (prepareTexture, prepare) is decoded ahead
//     on a stage::DecodePool, so that the GL thread only uploads it;
//   - contextLost(): the host's context was destroyed (a phone surface recreated after a
//     pause): every GL object is made again in the new context, and each picture is decoded and
//     uploaded again when a frame next draws it;
//   - web views as a white panel with the address in the built-in font (a placeholder, as on
//     the desktop), or nothing when the host shows its own web view over the surface;
//   - the statistics line in the bottom-left corner;
//   - writeLastFrame: the pixels of a frame asked for with keepNextFrame, read back with
//     glReadPixels between drawing and the host's buffer swap, at the design size, written
//     whole by the engine's PNG writer (stage/png_writer.h).
// Leaves out: presenting (the host swaps buffers), clipping nodes, texture atlases, mipmaps.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/decode_pool.h"
#include "stage/draw_list.h"
#include "stage/ports.h"
#include "stage/reporter.h"

namespace stage::gles {

class GlesRenderer : public Renderer {
 public:
  struct Options {
    Size design{960, 640};
    bool smoothScaling = true;        // linear filtering of scaled pictures
    bool webViewPlaceholders = true;  // false where the host shows its own web views
    int decodeWorkers = 0;            // threads decoding ahead; 0: at the first draw
  };
  // `decoder` must outlive this object. No GL call is made before the first frame.
  GlesRenderer(ImageDecoder& decoder, Options options);
  ~GlesRenderer() override;
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  // The size of the surface in pixels; frames are drawn over all of it.
  void setOutputSize(int width, int height);
  Size outputSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // The context that held this renderer's GL objects is gone; a new one is (or will be) current.
  void contextLost();

  void renderFrame(const DrawList& list) override;
  bool writeLastFrame(const std::string& path) override;
  void keepNextFrame() override { keepNext_ = true; }
  void prepare(const DrawList& list) override;
  void prepareTexture(const Texture& texture) override;
  bool hasPixels() const override { return true; }

  // The output's pixels as they are now (rows from the top), or nothing without a frame.
  std::optional<Image> readOutput() const;
  Reporter& reporter() { return reporter_; }

  struct Stats {
    std::size_t quads = 0;     // quads in the list
    std::size_t batches = 0;   // draw calls
    std::size_t uploads = 0;   // pictures uploaded in this frame
    std::size_t prepared = 0;  // of those, pictures decoded ahead
    std::size_t skipped = 0;   // quads with nothing to show
  };
  const Stats& stats() const { return stats_; }

 private:
  struct Context;
  struct TextureEntry;
  struct Vertex;
  bool ensureContext();
  void draw(const DrawList& list);
  void drawQuad(const DrawQuad& q);
  enum class Blend { none, alpha, additive };
  void addQuad(const Vec2 (&corners)[4], Rect uv, Color4 color, unsigned texture, Blend blend);
  void addSolidBox(const Rect& box, Color4 color);
  void flush();
  void setBlend(Blend blend);
  void drawWebView(const WebViewPanel& panel);
  void drawStats(const std::string& text);
  void drawText(const std::string& text, float left, float top, float right, float bottom,
                float dot, Color4 color);
  const TextureEntry* entryFor(const Texture& texture);

  ImageDecoder& decoder_;
  Options options_;
  DecodePool pool_;
  Reporter reporter_;
  Stats stats_;
  int width_ = 960, height_ = 640;
  std::shared_ptr<Context> context_;  // GL objects of the current context; null until a frame
  std::vector<Vertex> vertices_;
  unsigned batchTexture_ = 0;
  Blend batchBlend_ = Blend::alpha;
  // GL state as this frame last set it, so that a batch changes only what differs.
  unsigned boundTexture_ = 0;
  const Vertex* pointedAt_ = nullptr;
  Blend currentBlend_ = Blend::alpha;
  bool blendKnown_ = false;
  bool drewFrame_ = false;
  bool keepNext_ = false;
  std::optional<Image> kept_;
};

}  // namespace stage::gles
