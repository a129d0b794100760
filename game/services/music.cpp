/*
 * Turns taps, switches and screen calls into changes of the settings store, the audio volume and
 * the sound button's picture. The settings hold the lasting state, and soundOn_ is this object's
 * copy of the sound flag, which isMusicOn falls back on. The toggle and the separate switches
 * therefore store their values first and only then set the volume or start the track. Touch
 * locking goes through the same store, while scene changes and picture animations are handed
 * straight to the stage.
 */
#include "services/music.h"

#include <string>

#include "services/grown_up_names.h"
#include "services/music_names.h"
#include "stage/actions.h"
#include "stage/menu.h"
#include "stage/scene.h"
#include "stage/stage.h"

namespace stablestyle {

using namespace music_names;

namespace {

constexpr double kSceneFadeSeconds = 0.5;

}  // namespace

Music::Music(stage::Stage& stage)
    : stage_(stage), soundOn_(stage.settings().getBool(kSoundStateKey, true)) {
  // isMusicOn may fall back on soundOn_, so this has to run after the initialiser list has read
  // the flag.
  setbackGroundMusicVolume(isMusicOn() ? 1.0f : 0.0f);
}

void Music::setbackGroundMusicVolume(float volume) {
  stage_.audio().setBackgroundMusicVolume(volume);
}

void Music::playbackGroundMusic(const char* path) {
  stage_.log().debug("sound is on?? %d", soundOn_ ? 1 : 0);
  // With the music off no track is started at all, so whatever switches it on must also call this,
  // as toggleSound and setMusicOn do.
  if (isMusicOn()) stage_.audio().playBackgroundMusic(path, true);
}

unsigned int Music::playEffect(const char* path, bool loop) {
  if (!areEffectsOn()) return 0;
  return stage_.audio().playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void Music::stopAllEffect() { stage_.audio().stopAllEffects(); }

void Music::addSoundButton(float x, float y, stage::Node* layer) {
  addSoundButton(stage::Vec2{x, y}, layer);
}

void Music::addSoundButton(stage::Vec2 point, stage::Node* layer) {
  const char* picture = soundOn_ ? kSoundOnPicture : kSoundOffPicture;
  auto item = stage::MenuItemImage::create(
      stage_, picture, picture,
      [this](stage::MenuItemImage* tapped) { menuSoundCallback(tapped); });
  item->setName(kSoundButtonNode);
  item->setPosition(point);
  auto menu = stage::Menu::create(item);
  menu->setPosition(0, 0);
  // Plain pointers that own nothing: the button and its menu must stay alive while this object
  // uses them, and this object must outlive the button, whose callback holds `this`. A second call
  // makes the newer button the current one.
  soundButton_ = item.get();
  buttonMenu_ = menu.get();
  layer->addChild(menu, 1);
}

void Music::menuSoundCallback(stage::MenuItemImage* item) {
  // Only the button added last toggles the sound; a tap on an earlier one is ignored.
  if (item != nullptr && item == soundButton_) toggleSound();
}

void Music::toggleSound() {
  const bool touchEnabled = stage_.settings().getBool(kTouchStateKey, true);
  // The button answers the tap even while touches are locked; only the switching below is
  // withheld. The second step scales to an absolute 1.0, so repeated taps don't leave it shrunken.
  if (soundButton_ != nullptr) {
    soundButton_->runAction(
        stage::Sequence::create(stage::EaseCubicInOut::create(stage::ScaleTo::create(0.2, 0.8f)),
                                stage::EaseCubicInOut::create(stage::ScaleTo::create(0.2, 1.0f))));
  }
  stage_.log().debug("is touch :: %d", touchEnabled ? 1 : 0);
  if (!touchEnabled) return;
  const bool separate = hasSeparateSwitches();
  if (soundOn_) {
    stage_.settings().setBool(kSoundStateKey, false);
    soundOn_ = false;
    // Needs the new soundOn_, which it copies into both keys. In the branch that switches on it
    // must also precede playbackGroundMusic, which would otherwise read the old "musicOn" and
    // start nothing.
    if (separate) followSwitches();
    // The track is muted here, not stopped.
    setbackGroundMusicVolume(0.0f);
    stage_.log().debug("sound off call");
    showButtonPicture(kSoundOffPicture);
  } else {
    stage_.settings().setBool(kSoundStateKey, true);
    soundOn_ = true;
    if (separate) followSwitches();
    setbackGroundMusicVolume(1.0f);
    stage_.log().debug("sound on call");
    playbackGroundMusic(kBackgroundMusic);
    showButtonPicture(kSoundOnPicture);
  }
}

bool Music::isMusicOn() const {
  return stage_.settings().getBool(grown_up_names::kMusicOnKey, soundOn_);
}

bool Music::areEffectsOn() const {
  return stage_.settings().getBool(grown_up_names::kEffectsOnKey, true);
}

bool Music::hasSeparateSwitches() const {
  // Presence counts, not the value: a stored false is a separate switch too. With neither key
  // stored the button leaves the effects playing.
  return stage_.settings().has(grown_up_names::kMusicOnKey) ||
         stage_.settings().has(grown_up_names::kEffectsOnKey);
}

// The sound button switches music and effects together.
void Music::followSwitches() {
  // Earlier separate choices are overwritten: with music off and effects on, one tap stores false
  // for both and the next stores true for both.
  stage_.settings().setBool(grown_up_names::kMusicOnKey, soundOn_);
  stage_.settings().setBool(grown_up_names::kEffectsOnKey, soundOn_);
}

void Music::setMusicOn(bool on) {
  stage_.settings().setBool(grown_up_names::kMusicOnKey, on);
  // Reads the key just stored, so it can't come before the line above.
  followSoundFlag();
  setbackGroundMusicVolume(on ? 1.0f : 0.0f);
  if (on) playbackGroundMusic(kBackgroundMusic);
}

void Music::setEffectsOn(bool on) {
  stage_.settings().setBool(grown_up_names::kEffectsOnKey, on);
  followSoundFlag();
}

// The sound flag and the button say whether anything sounds.
void Music::followSoundFlag() {
  // With both on, switching the music off leaves the flag true because effects remain; switching
  // the effects off as well makes it false.
  const bool anything = isMusicOn() || areEffectsOn();
  if (anything == soundOn_) return;
  soundOn_ = anything;
  stage_.settings().setBool(kSoundStateKey, anything);
  showButtonPicture(anything ? kSoundOnPicture : kSoundOffPicture);
}

void Music::showButtonPicture(const char* picture) {
  if (soundButton_ == nullptr) return;
  soundButton_->setNormalImage(picture);
  soundButton_->setSelectedImage(picture);
}

void Music::showSoundBtn() {
  if (buttonMenu_ == nullptr) return;
  buttonMenu_->setVisible(true);
  buttonMenu_->setEnabled(true);
}

void Music::hideSoundBtn() {
  if (buttonMenu_ == nullptr) return;
  buttonMenu_->setVisible(false);
  buttonMenu_->setEnabled(false);
}

// While the exit panel shows it holds the lock: a release that was on its way (a closed banner's
// or more-apps screen's, an earlier hide's) would open play under the panel.
void releaseSceneTouch(stage::Settings& settings) {
  if (settings.getBool(music_names::kExitVisibleKey, false)) return;
  settings.setBool(kTouchStateKey, true);
}

void Music::enableSceneTouch() { releaseSceneTouch(stage_.settings()); }

// The lock is one stored flag, not a count: a single successful release undoes any number of these
// calls.
void Music::disableSceneTouch() { stage_.settings().setBool(kTouchStateKey, false); }

bool Music::isSceneTouchEnable() { return stage_.settings().getBool(kTouchStateKey, true); }

void Music::runScene(std::shared_ptr<stage::Scene> scene) {
  stage_.replaceScene(std::move(scene), kSceneFadeSeconds);
}

void Music::runWithInterScene(std::shared_ptr<stage::Scene> scene) { runScene(std::move(scene)); }

void Music::playAnimation(stage::Node* node, int count, const char* prefix, float delay,
                          int repeats, bool reverse) {
  auto animation = stage::Animation::create(stage_);
  animation->setDelayPerUnit(delay);
  // One loop per run leaves the number of passes to Repeat below.
  animation->setLoops(1);
  const std::string base = prefix;
  // For count 4 the reverse order is 3, 2, 1, 0, while forward is 1, 2, 3: picture 0 appears only
  // in reverse, and a count of 1 gives no forward frames.
  if (reverse) {
    for (int n = count - 1; n >= 0; --n)
      animation->addSpriteFrameWithFile(base + std::to_string(n) + ".png");
  } else {
    for (int n = 1; n < count; ++n)
      animation->addSpriteFrameWithFile(base + std::to_string(n) + ".png");
  }
  node->runAction(
      stage::Repeat::create(stage::Animate::create(animation), static_cast<unsigned>(repeats)));
}

}  // namespace stablestyle
