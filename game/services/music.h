#pragma once
// The sound service that nearly every screen inherits beside its layer type: background music
// and effects, the sound on/off button with its persisted state, the persisted global touch
// lock, the one scene switch (a 0.5 s fade) and frame-by-frame picture animations. It holds the
// stage that the screen is made for: a screen reaches the stage's services through stage(),
// already while it builds its tree (before it is attached).

#include <memory>

#include "stage/geometry.h"

namespace stage {
class Menu;
class MenuItemImage;
class Node;
class Scene;
class Settings;
class Stage;
}  // namespace stage

namespace stablestyle {

// Releases the global touch lock ("touchState" true), unless the exit panel shows: it holds the
// lock until it is hidden, whatever else asks.
void releaseSceneTouch(stage::Settings& settings);

class Music {
 public:
  // Reads "soundState" (default true) and sets the music volume to 1.0 or 0.0 from it (from
  // "musicOn" when that key is stored).
  explicit Music(stage::Stage& stage);
  virtual ~Music() = default;

  // The stage the screen is made for (non-owning; it outlives the screen).
  stage::Stage& stage() const { return stage_; }

  void setbackGroundMusicVolume(float volume);
  // Logs "sound is on?? %d"; with the music on starts `path` looping, else nothing.
  void playbackGroundMusic(const char* path);
  // Plays at pitch 1, pan 0, gain 1 whatever the sound flag says; nothing (id 0) while the
  // effects are switched off.
  unsigned int playEffect(const char* path, bool loop);
  void stopAllEffect();

  // Adds the sound toggle (a one-item menu at (0, 0), z-order 1) to `layer`.
  void addSoundButton(float x, float y, stage::Node* layer);
  void addSoundButton(stage::Vec2 point, stage::Node* layer);
  void menuSoundCallback(stage::MenuItemImage* item);
  void toggleSound();
  void showSoundBtn();
  void hideSoundBtn();

  // The global touch lock, persisted under "touchState" (true: screens take touches); enabling
  // is releaseSceneTouch().
  void enableSceneTouch();
  void disableSceneTouch();
  bool isSceneTouchEnable();

  // Replaces the running scene through a 0.5 s fade.
  void runScene(std::shared_ptr<stage::Scene> scene);
  void runWithInterScene(std::shared_ptr<stage::Scene> scene);

  // Animates `node` through "<prefix><n>.png", n = 1 .. count-1 (reverse: count-1 .. 0),
  // `delay` seconds a frame, `repeats` times (taken as unsigned).
  void playAnimation(stage::Node* node, int count, const char* prefix, float delay, int repeats,
                     bool reverse);

  // Music and effects apart. The music is on as "musicOn" says, or as the sound flag when that
  // key is absent; the effects as "effectsOn" says, on when absent. Switching one stores its
  // key, brings the music in ("bg.mp3" from the start) or takes it out, and sets the sound flag
  // (and the button) to whether anything still sounds.
  bool isMusicOn() const;
  bool areEffectsOn() const;
  void setMusicOn(bool on);
  void setEffectsOn(bool on);

  bool isSoundOn() const { return soundOn_; }
  stage::MenuItemImage* soundButton() const { return soundButton_; }

 private:
  void showButtonPicture(const char* picture);
  // Whether "musicOn" or "effectsOn" is stored: the sound button then switches both.
  bool hasSeparateSwitches() const;
  void followSwitches();
  void followSoundFlag();

  stage::Stage& stage_;
  bool soundOn_ = true;
  stage::MenuItemImage* soundButton_ = nullptr;
  stage::Menu* buttonMenu_ = nullptr;
};

}  // namespace stablestyle
