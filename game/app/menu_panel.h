#pragma once
// What the grown-ups' panels over the main menu share (the snapshot album, the sound settings):
// a layer made closed, for the stage and the sound service of the screen below, that stays
// attached when closed and shows when opened. While open it takes every touch (nothing below
// sees one), does nothing with it under the touch lock, and the back key is its own.

#include "services/back_key_panel.h"
#include "stage/geometry.h"
#include "stage/layer.h"

namespace stage {
class Sprite;
class Stage;
struct Touch;
}  // namespace stage

namespace stablestyle {

class Music;

class MenuPanel : public stage::Layer, public BackKeyPanel {
 public:
  MenuPanel(stage::Stage& stage, Music& sound) : stage_(stage), sound_(sound) {}

  bool isOpen() const { return opened; }
  // Hands a touch-down of the open panel to tapAt (unless the touch lock is on); claims it.
  bool onTouchBegan(stage::Touch* touch);
  bool takesBackKey() const override { return opened; }

 protected:
  // The closed layer named `name` on its stage, listening to touch-downs.
  bool initPanel(const char* name);
  // The panel's part of a touch-down at `worldPoint` while it is open.
  virtual void tapAt(stage::Vec2 worldPoint) = 0;
  void show();
  void hide();
  // A picture part of the panel, named, at `position`, at local z-order `z`.
  stage::Sprite* addPart(const char* picture, const char* name, stage::Vec2 position, int z = 0);
  // The selection sound of a tap, through the sound service of the screen below.
  void tapSound();

  stage::Stage& stage_;
  Music& sound_;

 private:
  bool opened = false;
};

}  // namespace stablestyle
