#include "app/sound_settings.h"

#include "services/grown_up_names.h"
#include "services/music.h"
#include "services/music_names.h"
#include "services/panel_parts.h"
#include "stage/sprite.h"
#include "stage/stage.h"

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
  if (!stage::Layer::init()) return false;
  setName(kSettingsLayerName);
  setStage(&stage_);
  setVisible(false);
  settingsDimmer = addPart(kDimmerPicture, "settingsDimmer", kCentre);
  settingsPanel = addPart(kSettingsPanelPicture, "settingsPanel", kCentre);
  musicSwitch = addPart(kSwitchOnPicture, "musicSwitch", kMusicSwitchPosition);
  effectsSwitch = addPart(kSwitchOnPicture, "effectsSwitch", kEffectsSwitchPosition);
  settingsCross = addPart(kCrossPicture, "settingsCross", kCrossPosition);

  auto listener = stage::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](stage::Touch* touch) { return onTouchBegan(touch); };
  stage_.dispatcher().addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

stage::Sprite* SoundSettings::addPart(const char* picture, const char* name, stage::Vec2 position) {
  auto sprite = stage::Sprite::create(stage_, picture);
  sprite->setName(name);
  sprite->setPosition(position);
  addChild(sprite, 0);
  return sprite.get();
}

void SoundSettings::open() {
  opened = true;
  setVisible(true);
  showSwitches();
}

void SoundSettings::showSwitches() {
  musicSwitch->setTexture(switchPicture(sound_.isMusicOn()));
  effectsSwitch->setTexture(switchPicture(sound_.areEffectsOn()));
}

void SoundSettings::close() {
  opened = false;
  setVisible(false);
}

bool SoundSettings::onTouchBegan(stage::Touch* touch) {
  if (!opened) return false;
  if (!stage_.settings().getBool(music_names::kTouchStateKey, true)) return true;
  const stage::Vec2 point = touch->getLocation();
  if (settingsCross->hitTest(point)) {
    sound_.playEffect(music_names::kSelectionSound, false);
    close();
  } else if (musicSwitch->hitTest(point)) {
    sound_.setMusicOn(!sound_.isMusicOn());
    sound_.playEffect(music_names::kSelectionSound, false);
    showSwitches();
  } else if (effectsSwitch->hitTest(point)) {
    sound_.setEffectsOn(!sound_.areEffectsOn());
    sound_.playEffect(music_names::kSelectionSound, false);
    showSwitches();
  }
  return true;
}

}  // namespace stablestyle
