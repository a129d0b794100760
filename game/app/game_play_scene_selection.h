#pragma once
// The activity selection: the pony in front of four activity boards (cleaning, spa, make-up,
// dress-up), a home button to the main menu, a more-apps button and the sound button. On entry
// it lays the ad-loading overlay, the full-screen banner and the exit menu over itself and
// stays blocked until the banner reports closed; the boards answer from 0.5 s after the entry
// transition.

#include <array>
#include <memory>

#include "promotion/load_ad.h"
#include "stage/geometry.h"
#include "stage/layer.h"

namespace stage {
class Node;
class ParticleSystem;
class Scene;
class Stage;
class Sprite;
class Timeline;
struct Touch;
}  // namespace stage

namespace stablestyle {

class GamePlaySceneSelection : public stage::Layer, public loadAd {
 public:
  static constexpr int kBoardCount = 4;

  static std::shared_ptr<stage::Scene> scene(stage::Stage& stage);
  explicit GamePlaySceneSelection(stage::Stage& stage) : loadAd(stage) {}

  bool init() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;

  bool onTouchBegan(stage::Touch* touch);
  void onTouchMoved(stage::Touch* touch);
  void onTouchEnded(stage::Touch* touch);
  void onTouchCancelled(stage::Touch* touch);

  // The banner wait (and, with "MoreAppClick", the more-apps wait): blocked until `key` is true.
  void waitForOverlay(const char* key);

  bool isBusy() const { return busy; }
  bool isBoardReady(int board) const { return boardReady[board]; }

 private:
  void buildSceneRoot();
  void buildPony();
  void startChoosing();
  void moreAppsTap();
  void homeTap();
  void boardTap(int board);
  void leaveScreen();

  stage::Node* sceneRoot = nullptr;
  stage::Timeline* buttonTimeline = nullptr;
  stage::Timeline* birdTimeline = nullptr;
  stage::Node* moreAppsButton = nullptr;
  stage::Node* ponyNode = nullptr;
  stage::Timeline* ponyTimeline = nullptr;
  stage::Timeline* ponyIdleTimeline = nullptr;
  std::array<stage::Node*, kBoardCount> boards{};
  std::array<bool, kBoardCount> boardReady{};
  bool busy = false;
  stage::Sprite* homeButton = nullptr;
  stage::ParticleSystem* touchSparkle = nullptr;
};

}  // namespace stablestyle
