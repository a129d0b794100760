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
  // True once a renderer has decoded the pixels and found none translucent; until then the
  // picture counts as translucent (nothing under it is culled, stage/hidden_quads.h).
  bool isKnownOpaque() const { return knownOpaque_; }
  void markOpaque() const { knownOpaque_ = true; }

 private:
  std::string name_;
  std::string path_;
  Size size_;
  mutable bool knownOpaque_ = false;
};

}  // namespace stage
