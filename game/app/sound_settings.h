#pragma once
// The sound settings over the main menu: a panel with two switches, the music ("musicOn") and
// the effects ("effectsOn"), that switch through the sound service of the screen below (which
// also keeps its sound button in step), and a cross. It shows the switches as they are when it
// opens, so it shows what the sound button did. While open it takes every touch; the back key
// closes it. Names a script can aim at: `musicSwitch`, `effectsSwitch`, `settingsCross`.

#include <memory>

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

class SoundSettings : public stage::Layer, public BackKeyPanel {
 public:
  // A closed panel on `stage` for the sound service `sound`.
  static std::shared_ptr<SoundSettings> create(stage::Stage& stage, Music& sound);
  SoundSettings(stage::Stage& stage, Music& sound) : stage_(stage), sound_(sound) {}

  bool init() override;
  void open();
  bool isOpen() const { return opened; }
  bool onTouchBegan(stage::Touch* touch);

  bool takesBackKey() const override { return opened; }
  void onBackKey() override { close(); }

 private:
  stage::Sprite* addPart(const char* picture, const char* name, stage::Vec2 position);
  void showSwitches();
  void close();

  stage::Stage& stage_;
  Music& sound_;
  bool opened = false;
  stage::Sprite* settingsDimmer = nullptr;
  stage::Sprite* settingsPanel = nullptr;
  stage::Sprite* musicSwitch = nullptr;
  stage::Sprite* effectsSwitch = nullptr;
  stage::Sprite* settingsCross = nullptr;
};

}  // namespace stablestyle
