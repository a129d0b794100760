/*
 * Draws two switches from the state held by the sound service and keeps no copy of it. A tap
 * changes the service first, then showSwitches reads both values back and picks the pictures, so
 * the panel shows what the service reports and not what the tap intended.
 */
#include "app/sound_settings.h"

#include "services/grown_up_names.h"
#include "services/music.h"
#include "stage/sprite.h"

namespace stablestyle {

using namespace grown_up_names;

namespace {

constexpr stage::Vec2 kCentre{480, 320};
constexpr stage::Vec2 kMusicSwitchPosition{590, 352};
constexpr stage::Vec2 kEffectsSwitchPosition{590, 242};
constexpr stage::Vec2 kCrossPosition{712, 470};

const char* switchPicture(bool on) { return on ? kSwitchOnPicture : kSwitchOffPicture; }

}  // namespace

std::shared_ptr<SoundSettings> SoundSettings::create(stage::Stage& stage, Music& sound) {
  return stage::createNode<SoundSettings>(stage, sound);
}

bool SoundSettings::init() {
  if (!initPanel(kSettingsLayerName)) return false;
  settingsDimmer = addPart(kDimmerPicture, "settingsDimmer", kCentre);
  settingsPanel = addPart(kSettingsPanelPicture, "settingsPanel", kCentre);
  // Both switches start with the "on" picture only to have one; open sets the real state.
  musicSwitch = addPart(kSwitchOnPicture, "musicSwitch", kMusicSwitchPosition);
  effectsSwitch = addPart(kSwitchOnPicture, "effectsSwitch", kEffectsSwitchPosition);
  settingsCross = addPart(kCrossPicture, "settingsCross", kCrossPosition);
  return true;
}

void SoundSettings::open() {
  show();
  showSwitches();
}

void SoundSettings::showSwitches() {
  musicSwitch->setTexture(switchPicture(sound_.isMusicOn()));
  effectsSwitch->setTexture(switchPicture(sound_.areEffectsOn()));
}

void SoundSettings::tapAt(stage::Vec2 point) {
  // The branches are exclusive, so one tap does one thing at most, and a tap beside the parts does
  // nothing.
  if (settingsCross->hitTest(point)) {
    tapSound();
    hide();
  } else if (musicSwitch->hitTest(point)) {
    sound_.setMusicOn(!sound_.isMusicOn());
    // Asked for after the change, so the tap sound goes out under the new setting.
    tapSound();
    showSwitches();
  } else if (effectsSwitch->hitTest(point)) {
    sound_.setEffectsOn(!sound_.areEffectsOn());
    tapSound();
    showSwitches();
  }
}

}  // namespace stablestyle
