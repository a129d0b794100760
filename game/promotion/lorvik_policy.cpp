/*
 * Shows the privacy page in a framed panel with a cross to close it. The work comes in two steps:
 * createlorvikPolicy makes the layer, starts listening and puts the owner's menu away, and
 * showpolicyBg then adds the pictures and the web page. Closing hides the pictures but leaves the
 * layer itself attached, and stores a flag that later showings read.
 */
#include "promotion/lorvik_policy.h"

#include <string>

#include "build_settings.h"
#include "promotion/promotion_names.h"
#include "stage/event_listener.h"
#include "stage/menu.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/web_view.h"

namespace stablestyle {

using namespace promotion_names;

namespace {

constexpr stage::Vec2 kPanelPosition{480, 320};
constexpr stage::Vec2 kPagePosition{475.26f, 304.47f};
constexpr stage::Size kPageSize{800, 400};
// A page centred on kPagePosition spans x 75.26 to 875.26 and y 104.47 to 504.47, so the cross's
// position lies outside it. That matters because the platform draws a web page over the game's
// pictures, whatever their z-order.
constexpr stage::Vec2 kCrossPosition{926.2f, 45.63f};
constexpr float kCrossScale = 0.72f;
constexpr int kPanelZ = 4;
constexpr int kBackdropZ = 0;
constexpr int kPageZ = 0;
constexpr int kCrossZ = 8;

stage::Sprite* addSprite(stage::Stage& stage, stage::Node* layer, const char* picture,
                         const char* name, stage::Vec2 position, int z) {
  auto sprite = stage::Sprite::create(stage, picture);
  sprite->setName(name);
  sprite->setPosition(position);
  layer->addChild(sprite, z);
  // The layer holds the sprite after addChild, so the returned pointer is valid for as long as the
  // sprite stays its child.
  return sprite.get();
}

}  // namespace

std::shared_ptr<lorvikPolicy> lorvikPolicy::createlorvikPolicy(stage::Stage& stage,
                                                               stage::Menu* menu,
                                                               stage::Node* owner) {
  auto policy = std::make_shared<lorvikPolicy>(stage);
  if (!policy->init(menu, owner)) return nullptr;
  return policy;
}

bool lorvikPolicy::init(stage::Menu* menu, stage::Node* owner) {
  if (!stage::Layer::init()) return false;
  setName(kPolicyLayerName);
  ownerLayer = owner;
  policyPage = nullptr;

  auto listener = stage::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](stage::Touch* touch) { return onTouchBegan(touch); };
  stage().dispatcher().addEventListenerWithSceneGraphPriority(listener, this);

  // onTouchBegan claims no touch, so an enabled menu below could still receive them.
  if (menu != nullptr) {
    menu->setEnabled(false);
    menu->setVisible(false);
  }
  return true;
}

void lorvikPolicy::showpolicyBg() {
  policyPanel =
      addSprite(stage(), this, kPolicyPanelPicture, kPolicyPanelNode, kPanelPosition, kPanelZ);
  policyBackdrop = addSprite(stage(), this, kPolicyBackdropPicture, kPolicyBackdropNode,
                             kPanelPosition, kBackdropZ);
  // Once closePolicy has stored true, later showings have the panel and cross but no page, and
  // policyPage stays null.
  if (!stage().settings().getBool(kPrivacyLoadKey, false)) {
    auto page = stage::WebView::create();
    page->setName(kPolicyPageNode);
    page->loadURL(build::privacyUrl());
    page->setPosition(kPagePosition);
    page->setContentSize(kPageSize);
    page->setScalesPageToFit(true);
    policyPage = page.get();
    addChild(page, kPageZ);
  }
  policyCross =
      addSprite(stage(), this, kPolicyCrossPicture, kPolicyCrossNode, kCrossPosition, kCrossZ);
  policyCross->setScale(kCrossScale);
}

bool lorvikPolicy::onTouchBegan(stage::Touch* touch) {
  // The listener is active from init on, before showpolicyBg has made the cross, hence the null
  // test. After closing, the cross is hidden, so further taps on its place do nothing.
  if (policyCross != nullptr && policyCross->hitTestWhileVisible(touch->getLocation())) {
    closePolicy();
  }
  // An unclaimed touch is not swallowed: it goes on to other listeners, even after a hit on the
  // cross.
  return false;
}

void lorvikPolicy::closePolicy() {
  stage().settings().setBool(kPrivacyLoadKey, true);
  policyPanel->setVisible(false);
  // The page is removed, not just hidden like the sprites, so its pointer is cleared to keep it
  // from dangling.
  if (policyPage != nullptr) {
    removeChild(policyPage);
    policyPage = nullptr;
  }
  policyCross->setVisible(false);
  policyBackdrop->setVisible(false);
}

}  // namespace stablestyle
