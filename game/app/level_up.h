#pragma once
// The reward pop-up an activity lays over itself when its last step is done: a short
// celebration (a reward animation, two bursts of hearts, a burst of stars, two sounds), then
// home, replay and next. It reports every touch as unhandled, so the activity below sees it too.

#include <memory>

#include "services/music.h"
#include "stage/layer.h"

namespace stage {
class Menu;
class Node;
class ParticleSystem;
class Stage;
class Timeline;
struct Touch;
}  // namespace stage

namespace stablestyle {

class LevelUp : public stage::Layer, public Music {
 public:
  // A new pop-up on `stage` for the activity `number` (1 cleaning, 2 spa, 3 make-up, 4 dress-up)
  // of `layer`; `menu`, when given, is disabled and hidden. Null when the set-up fails.
  static std::shared_ptr<LevelUp> createLevelUp(stage::Stage& stage, stage::Menu* menu,
                                                stage::Node* layer, int number);
  explicit LevelUp(stage::Stage& stage) : Music(stage) {}

  using stage::Layer::init;
  bool init(stage::Menu* menu, stage::Node* layer, int number);
  // Starts the celebration; the buttons answer from its last step on (1.48 s).
  void showLevel();
  // The button logic; never claims the touch.
  bool onTouchBegan(stage::Touch* touch);
  // Switches to a new scene of the activity `number`; any other number does nothing.
  void runSceneNumber(int number);

  bool isReady() const { return ready; }
  int number() const { return activityNumber; }

 private:
  // The first and the last row of the celebration.
  void startReward();
  void becomeReady();

  int activityNumber = 0;
  stage::Node* callerLayer = nullptr;
  stage::Node* popupRoot = nullptr;
  stage::Timeline* timeline = nullptr;
  stage::Node* homeNode = nullptr;
  stage::Node* replayNode = nullptr;
  stage::Node* nextNode = nullptr;
  stage::ParticleSystem* heart0 = nullptr;
  stage::ParticleSystem* heart1 = nullptr;
  stage::ParticleSystem* star = nullptr;
  bool ready = false;
};

}  // namespace stablestyle
