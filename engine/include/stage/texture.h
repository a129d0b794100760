#pragma once
// A picture known to the engine: its resolved file and its size in pixels (= points).
// Pixels are the renderer's business; it keeps them in `rendererData`.

#include <memory>
#include <string>

#include "stage/geometry.h"

namespace stage {

class Texture {
 public:
  Texture(std::string name, std::string path, Size size)
      : name_(std::move(name)), path_(std::move(path)), size_(size) {}
  const std::string& name() const { return name_; }  // the name it was asked for
  const std::string& path() const { return path_; }  // the resolved file
  Size size() const { return size_; }
  // Backend-owned decoded pixels, created on first draw.
  mutable std::shared_ptr<void> rendererData;
  // What a renderer found when it decoded the pixels: a rectangle of the picture (pixels from
  // its top left) in which no pixel is translucent (stage/opaque_interior.h). Empty until then:
  // the picture counts as translucent, nothing under it is culled (stage/hidden_quads.h).
  const Rect& opaqueInterior() const { return opaqueInterior_; }
  void markOpaqueInterior(const Rect& pixels) const { opaqueInterior_ = pixels; }
  // The interior is the whole picture: no pixel is translucent.
  bool isKnownOpaque() const {
    return size_.width > 0 && size_.height > 0 && opaqueInterior_ == Rect{{0, 0}, size_};
  }
  void markOpaque() const { opaqueInterior_ = {{0, 0}, size_}; }

 private:
  std::string name_;
  std::string path_;
  Size size_;
  mutable Rect opaqueInterior_;
};

}  // namespace stage
