#pragma once
// A GL ES 2 context on an offscreen pbuffer of EGL, made current on the calling thread, with no
// display at all: Mesa's surfaceless platform (EGL_PLATFORM_SURFACELESS_MESA) and its software
// rasteriser (llvmpipe), as the GL ES tests run on a machine without a screen or a GPU.
//
//   auto gl = stagetest::EglPbuffer::open(960, 640, error);  // null when EGL cannot
//   ... GL ES calls draw into the pbuffer ...

#include <memory>
#include <string>

#include "stage/ports.h"

namespace stagetest {

class EglPbuffer {
 public:
  static std::unique_ptr<EglPbuffer> open(int width, int height, std::string& error);
  ~EglPbuffer();
  EglPbuffer(const EglPbuffer&) = delete;
  EglPbuffer& operator=(const EglPbuffer&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Makes this context current on the calling thread again.
  bool makeCurrent();
  // The GL_RENDERER string ("llvmpipe (LLVM ...)").
  std::string rendererName() const;
  // The pixels drawn into the pbuffer so far, rows from the top, alpha 255.
  stage::Image readPixels() const;

 private:
  EglPbuffer() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace stagetest
