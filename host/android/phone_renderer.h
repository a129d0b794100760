#pragma once
// The Renderer of the phone: the frame drawn by the GL ES renderer into the context the
// activity's GLSurfaceView made current, and the frame's web views shown by the activity over
// the surface (JniWebViews) instead of the desktop's placeholder panel.

#include <jni.h>

#include <memory>
#include <string>

#include "gles/gles_renderer.h"
#include "jni_web_views.h"

namespace stage::android {

class PhoneRenderer : public Renderer {
 public:
  PhoneRenderer(std::unique_ptr<ImageDecoder> decoder, JavaVM* vm,
                const std::string& activityClass);

  void renderFrame(const DrawList& list) override;
  bool writeLastFrame(const std::string& path) override { return gles_.writeLastFrame(path); }
  void keepNextFrame() override { gles_.keepNextFrame(); }
  void prepare(const DrawList& list) override { gles_.prepare(list); }
  void prepareTexture(const Texture& texture) override { gles_.prepareTexture(texture); }
  bool hasPixels() const override { return true; }

  gles::GlesRenderer& gles() { return gles_; }

 private:
  std::unique_ptr<ImageDecoder> decoder_;  // the pixels of the pictures
  gles::GlesRenderer gles_;
  JniWebViews webViews_;
};

}  // namespace stage::android
