#pragma once
// The sound settings over the main menu: a panel with two switches, the music ("musicOn") and
// the effects ("effectsOn"), that switch through the sound service of the screen below (which
// also keeps its sound button in step), and a cross. It shows the switches as they are when it
// opens, so it shows what the sound button did. While open it takes every touch; the back key
// closes it. Names a script can aim at: `musicSwitch`, `effectsSwitch`, `settingsCross`.

#include <memory>

#include "app/menu_panel.h"

namespace stage {
class Sprite;
class Stage;
}  // namespace stage

namespace stablestyle {

class Music;

class SoundSettings : public MenuPanel {
 public:
  // A closed panel on `stage` for the sound service `sound`.
  static std::shared_ptr<SoundSettings> create(stage::Stage& stage, Music& sound);
  SoundSettings(stage::Stage& stage, Music& sound) : MenuPanel(stage, sound) {}

  bool init() override;
  void open();
  void onBackKey() override { hide(); }

 protected:
  void tapAt(stage::Vec2 worldPoint) override;

 private:
  void showSwitches();

  stage::Sprite* settingsDimmer = nullptr;
  stage::Sprite* settingsPanel = nullptr;
  stage::Sprite* musicSwitch = nullptr;
  stage::Sprite* effectsSwitch = nullptr;
  stage::Sprite* settingsCross = nullptr;
};

}  // namespace stablestyle
