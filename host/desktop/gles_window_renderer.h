#pragma once
// The desktop window drawn by the phone's renderer: the GL ES renderer (engine/backends/gles)
// in the window's OpenGL ES 2 context, over the window's drawable whatever its size, the frame
// shown with a buffer swap. Pictures are decoded by SDL2_image, as on the phone build made on
// this machine (ahead of their first draw on the cores the process may use); web views are the
// desktop's placeholder panel.

#include "gles/gles_renderer.h"
#include "sdl/sdl_image_decoder.h"

namespace stage::sdl {
class SdlWindow;
}  // namespace stage::sdl

namespace stablestyle::desktop {

class GlesWindowRenderer : public stage::Renderer {
 public:
  // `window` holds a GL ES context (SdlWindow::Graphics::glesContext) and outlives this.
  explicit GlesWindowRenderer(stage::sdl::SdlWindow& window);
  void renderFrame(const stage::DrawList& list) override;
  bool writeLastFrame(const std::string& path) override { return gles_.writeLastFrame(path); }
  void keepNextFrame() override { gles_.keepNextFrame(); }
  void prepare(const stage::DrawList& list) override { gles_.prepare(list); }
  void prepareTexture(const stage::Texture& texture) override { gles_.prepareTexture(texture); }
  bool hasPixels() const override { return true; }
  stage::Reporter& reporter() { return gles_.reporter(); }

 private:
  stage::sdl::SdlWindow& window_;
  stage::sdl::SdlImageDecoder decoder_;
  stage::gles::GlesRenderer gles_;
};

}  // namespace stablestyle::desktop
