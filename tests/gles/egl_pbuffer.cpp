/*
 * Sets up an offscreen GL ES 2 context in the order EGL demands: display, config, context, pbuffer
 * surface, then current on the thread. Each handle is stored in the object as soon as it exists,
 * so a failure at any step returns null with a reason and the destructor releases what was already
 * made. The reading methods work on whatever context is current, so another one made current in
 * between calls for makeCurrent() first.
 */
#include "egl_pbuffer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>

#include "gles/framebuffer_pixels.h"

namespace stagetest {

namespace {

EGLDisplay surfacelessDisplay() {
  // An extension entry point is looked up at run time, since the EGL library need not export it
  // for linking.
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// eglGetError() also resets the thread's error, so this must run straight after the failing call
// and only once for it.
std::string eglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<EglPbuffer> EglPbuffer::open(int width, int height, std::string& error) {
  std::unique_ptr<EglPbuffer> gl(new EglPbuffer);
  gl->width_ = width;
  gl->height_ = height;
  EGLDisplay display = surfacelessDisplay();
  if (display == EGL_NO_DISPLAY) {
    error = "no surfaceless EGL display (EGL_MESA_platform_surfaceless)";
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    error = eglError("eglInitialize");
    return nullptr;
  }
  // Stored only once initialised: while display_ is null the destructor has nothing to undo.
  gl->display_ = display;
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_ES2_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // EGL can succeed and still match no config, hence the test of count; the message then carries
  // 0x3000, EGL's success code.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    error = eglError("eglChooseConfig (RGBA8 pbuffer, GL ES 2)");
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = eglError("eglBindAPI");
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  gl->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (gl->context_ == EGL_NO_CONTEXT) {
    error = eglError("eglCreateContext");
    return nullptr;
  }
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  gl->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
  if (gl->surface_ == EGL_NO_SURFACE) {
    error = eglError("eglCreatePbufferSurface");
    return nullptr;
  }
  if (!gl->makeCurrent()) {
    error = eglError("eglMakeCurrent");
    return nullptr;
  }
  return gl;
}

bool EglPbuffer::makeCurrent() {
  return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

// GL returns null for the name when no context is current, which becomes an empty string here.
std::string EglPbuffer::rendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

stage::Image EglPbuffer::readPixels() const {
  return stage::gles::readFramebuffer(width_, height_);
}

EglPbuffer::~EglPbuffer() {
  if (!display_) return;
  // A context or surface that is still current is only marked for deletion, so both are let go
  // before they are destroyed.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(display_, surface_);
  if (context_) eglDestroyContext(display_, context_);
  // The display stays initialised: other contexts of the process may still use it.
}

}  // namespace stagetest
