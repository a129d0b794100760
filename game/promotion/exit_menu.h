#pragma once
// The quit confirmation every main screen carries: the back key shows and hides the panel,
// "yes" ends the program, "no" hides it. While shown, the touch lock is held and
// "exitVisible" is true.

#include <memory>
#include <vector>

#include "stage/layer.h"
#include "stage/touch.h"

namespace stage {
class EventListenerKeyboard;
class Menu;
class Node;
class Stage;
class Timeline;
}  // namespace stage

namespace stablestyle {

class exitMenu : public stage::Layer {
 public:
  // A new exit menu on `stage` for `owner` (with a menu to disable while shown, or null); null
  // when its set-up fails. Owners set its global z-order to 10 and add it at local z-order 30.
  static std::shared_ptr<exitMenu> createExitMenu(stage::Stage& stage, stage::Menu* menu,
                                                  stage::Node* owner);
  explicit exitMenu(stage::Stage& stage) : stage_(stage) {}
  ~exitMenu() override;
  // The stage the screen is made for (non-owning; it outlives the screen).
  stage::Stage& stage() const { return stage_; }

  using stage::Layer::init;
  bool init(stage::Menu* menu, stage::Node* owner);
  // Builds the dimmer and the panel (held hidden) and starts listening to the back key.
  void loadDefault();

  void onKeyReleased(stage::KeyCode key);
  bool onTouchBegan(stage::Touch* touch);

  bool isShown() const { return shown; }

 private:
  void showPanel();
  void hidePagesBelow();
  void showPagesAgain();
  void storeHiddenUnlessShown();
  void hidePanelByKey();
  void hidePanelByNo();
  void quitGame();

  stage::Stage& stage_;
  stage::Node* ownerLayer = nullptr;
  stage::Menu* ownerMenu = nullptr;
  bool onMainFlag = false;
  bool panelReadyFlag = false;
  bool shown = false;
  bool ignoreTouches = true;
  stage::Node* dimmer = nullptr;
  stage::Node* panelRoot = nullptr;
  stage::Timeline* panelTimeline = nullptr;
  stage::Node* textNode = nullptr;
  stage::Node* yesButton = nullptr;
  stage::Node* noButton = nullptr;
  // The web pages hidden while the panel shows.
  std::vector<std::weak_ptr<stage::Node>> coveredPages;
  // Registered at a fixed priority, so it is not bound to this layer; removed with it.
  std::shared_ptr<stage::EventListenerKeyboard> keyListener;
};

}  // namespace stablestyle
