#pragma once
// The ad-loading overlay that a screen lays over itself when it is entered: a loading bar that
// fills for a little over two seconds while the host is asked to load and then show a
// full-screen ad. A screen derives from its layer type and from loadAd, so the overlay's state
// lives in the screen.

#include "services/music.h"
#include "stage/geometry.h"

namespace stage {
class Menu;
class Node;
class ProgressBar;
class Sprite;
}  // namespace stage

namespace stablestyle {

class loadAd : public Music {
 public:
  explicit loadAd(stage::Stage& stage) : Music(stage) {}
  // Remembers the screen (and a menu to disable meanwhile, or null) and starts the overlay.
  void loadInterAd(stage::Node* layer, stage::Menu* menu);
  // Builds the backdrop, strip and bar over the host layer and starts their timing.
  void showImage();

 protected:
  // The visible size of the stage's view; the design size, 960 x 640, without a view.
  stage::Size visibleSize() const;

  stage::Node* hostLayer = nullptr;
  stage::Menu* hostMenu = nullptr;
  stage::Sprite* overlayBackdrop = nullptr;
  stage::Sprite* overlayStrip = nullptr;
  stage::ProgressBar* overlayBar = nullptr;
  stage::Vec2 barPosition{0, 0};

 private:
  void fillBar(float fillSeconds);
  void removeOverlay();
};

}  // namespace stablestyle
