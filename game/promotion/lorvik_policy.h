#pragma once
// The privacy-policy pop-up over the main menu: a panel with the maker's privacy page in an
// embedded web view and a cross that closes it (storing true under "privacyload"). The closed
// pop-up stays attached, every part hidden or removed.

#include <memory>

#include "services/music.h"
#include "stage/layer.h"

namespace stage {
class Menu;
class Node;
class Sprite;
class Stage;
class WebView;
struct Touch;
}  // namespace stage

namespace stablestyle {

class lorvikPolicy : public stage::Layer, public Music {
 public:
  // A new pop-up for `owner` (with a menu to disable and hide, or null), set up but still
  // empty; null when its set-up fails. The owner adds it at local z-order 3, then calls
  // showpolicyBg.
  static std::shared_ptr<lorvikPolicy> createlorvikPolicy(stage::Stage& stage, stage::Menu* menu,
                                                          stage::Node* owner);
  explicit lorvikPolicy(stage::Stage& stage) : Music(stage) {}

  using stage::Layer::init;
  bool init(stage::Menu* menu, stage::Node* owner);
  // Builds the panel, the white page, the web page (while "privacyload" is false) and the cross.
  void showpolicyBg();
  void loadcookiesBg() {}
  // The cross closes the pop-up; no touch is ever claimed.
  bool onTouchBegan(stage::Touch* touch);

  stage::WebView* page() const { return policyPage; }

 private:
  void closePolicy();

  stage::Node* ownerLayer = nullptr;
  stage::Sprite* policyPanel = nullptr;
  stage::Sprite* policyBackdrop = nullptr;
  stage::WebView* policyPage = nullptr;
  stage::Sprite* policyCross = nullptr;
};

}  // namespace stablestyle
