#pragma once
// The GL view: a name, the surface attributes, the frame (window) size and the design
// resolution with its policy. Exact fit stretches the design area to the frame in x and y.

#include <string>

#include "stage/geometry.h"

namespace stage {

struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8;
  int depth = 24, stencil = 8;
  int samples = 0;  // multisampling off
  bool operator==(const SurfaceAttributes&) const = default;
};

enum class ResolutionPolicy { exactFit };

class View {
 public:
  explicit View(std::string name, Size frameSize = {960, 640})
      : name_(std::move(name)), frame_(frameSize) {}
  const std::string& name() const { return name_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size designResolutionSize() const { return design_; }
  ResolutionPolicy policy() const { return policy_; }
  Size frameSize() const { return frame_; }
  void setFrameSize(Size s) { frame_ = s; }
  Size visibleSize() const { return design_; }
  Vec2 visibleOrigin() const { return {0, 0}; }
  // A window pixel (origin top left) to design points (origin bottom left).
  Vec2 windowToDesign(Vec2 pixel) const;

 private:
  std::string name_;
  Size frame_;
  Size design_{960, 640};
  ResolutionPolicy policy_ = ResolutionPolicy::exactFit;
};

}  // namespace stage
