#pragma once
// The front screen: the girl and the pony under the title, the play button (to the activity
// selection), more fun (the more-apps screen), the privacy pop-up, the rate-us dialog with its
// store link, the sound button and the exit menu; for the grown-ups, the snapshot album and the
// sound settings (behind the parental gate when it is on). It starts the background music, asks the
// host to show ads and, on the first main menu after a launch, asks for the more-apps feed.

#include <memory>

#include "services/music.h"
#include "stage/geometry.h"
#include "stage/layer.h"

namespace stage {
class Node;
class ParticleSystem;
class Scene;
class Sprite;
class Stage;
class Timeline;
struct Touch;
}  // namespace stage

namespace stablestyle {

class SnapshotAlbum;
class SoundSettings;

class MainMenu : public stage::Layer, public Music {
 public:
  static std::shared_ptr<stage::Scene> scene(stage::Stage& stage);
  explicit MainMenu(stage::Stage& stage) : Music(stage) {}

  bool init() override;
  void onEnter() override;
  // The intro: the characters, the welcome, the buttons coming in and going idle.
  void onEnterTransitionDidFinish() override;

  bool onTouchBegan(stage::Touch* touch);
  void onTouchMoved(stage::Touch* touch);
  void onTouchEnded(stage::Touch* touch);
  void onTouchCancelled(stage::Touch* touch);

  bool isBusy() const { return busy; }
  bool isIntroDone() const { return introDone; }
  bool isPrivacyReady() const { return privacyReady; }
  SnapshotAlbum* snapshotAlbum() const { return album; }
  SoundSettings* soundSettings() const { return settingsPanel; }

 private:
  void buildSceneRoot();
  void buildButtons();
  void buildCharacters();
  void buildRateDialog();
  void buildGrownUpButtons();

  void logTouchDown() const;
  // The taps of a touch-down, in the order they are tested (the rate-us dialog's yes and no are
  // its own: rateDialogTouch).
  void privacyTap();
  void openPrivacy();
  void moreFunTap();
  void playTap();
  void titleTap();
  void rateUsTap();
  bool rateDialogTouch(stage::Touch* touch);
  void yesTap();
  void noTap();
  void closeRateDialog();
  // The album and the sound settings open only while the touch lock is off.
  void albumTap();
  void settingsTap();
  template <class Panel>
  void openPanel(Panel*& slot);

  // Locks the screen until the overlay behind `key` reports that it was closed.
  void waitForOverlay(const char* key);
  void rearmButtons();

  stage::Node* sceneRoot = nullptr;
  stage::Timeline* sceneTimeline = nullptr;
  stage::Node* playButton = nullptr;
  stage::Timeline* playTimeline = nullptr;
  stage::ParticleSystem* playBurst = nullptr;
  stage::Node* moreFunButton = nullptr;
  stage::Timeline* moreFunTimeline = nullptr;
  stage::Node* titleNode = nullptr;
  stage::Timeline* titleTimeline = nullptr;
  stage::Node* privacyButton = nullptr;
  stage::Node* rateUsButton = nullptr;
  stage::Node* girlNode = nullptr;
  stage::Timeline* girlBreathing = nullptr;
  stage::Timeline* girlTimeline = nullptr;
  stage::Node* ponyNode = nullptr;
  stage::Timeline* ponyBreathing = nullptr;
  stage::Timeline* ponyTimeline = nullptr;
  stage::Node* rateDialog = nullptr;
  stage::Timeline* rateTimeline = nullptr;
  stage::Node* yesButton = nullptr;
  stage::Node* noButton = nullptr;
  stage::ParticleSystem* touchSparkle = nullptr;
  stage::Sprite* albumButton = nullptr;
  stage::Sprite* settingsButton = nullptr;
  SnapshotAlbum* album = nullptr;
  SoundSettings* settingsPanel = nullptr;

  bool busy = false;
  bool introDone = false;
  bool playReady = true;
  bool moreFunReady = true;
  bool privacyReady = false;
  bool rateDialogUp = false;
  bool yesReady = false;
  bool noReady = false;
};

}  // namespace stablestyle
