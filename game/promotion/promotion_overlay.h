#pragma once
// What the promotion's full-screen overlays share (the banner and the more-apps screen): a layer
// that hears every touch and swallows none, over the tree of a scene file centred on the screen
// and opened by the file's timeline. An overlay without its file or its cross closes at once,
// with a warning: it could never be closed and would hold the screen below for good.

#include <vector>

#include "stage/geometry.h"
#include "stage/layer.h"

namespace stage {
class Node;
class Stage;
class Timeline;
struct Touch;
}  // namespace stage

namespace stablestyle {

class PromotionOverlay : public stage::Layer {
 public:
  // The first touch-down of a batch goes to onTouchDown once the tree is there.
  void onTouchesBegan(const std::vector<stage::Touch*>& touches);

 protected:
  // The layer named `name`, listening to every touch of `stage`; its warnings call it `what`.
  bool initOverlay(stage::Stage& stage, const char* name, const char* what);
  // `file`'s tree centred over the screen (global z-order 3), its timeline at frame 0 playing
  // `animation` once; false, with the overlay closed, when the file is missing.
  bool loadOverlay(stage::Stage& stage, const char* file, const char* animation);
  // The warning "<what>: no cross to close it with, closed at once", then closeOverlay().
  void closeWithoutCross(stage::Stage& stage);

  virtual void onTouchDown(stage::Vec2 worldPoint) = 0;
  virtual void closeOverlay() = 0;

  stage::Node* overlayRoot = nullptr;
  stage::Timeline* overlayTimeline = nullptr;

 private:
  const char* what_ = "";
};

}  // namespace stablestyle
