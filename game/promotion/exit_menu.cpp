#include "promotion/exit_menu.h"

#include "promotion/promotion_names.h"
#include "services/back_key_panel.h"
#include "services/music.h"
#include "services/music_names.h"
#include "stage/actions.h"
#include "stage/event_listener.h"
#include "stage/menu.h"
#include "stage/scene.h"
#include "stage/scene_files.h"
#include "stage/stage.h"
#include "stage/timeline.h"
#include "stage/web_view.h"

namespace stablestyle {

using namespace promotion_names;

namespace {

// False locks the touch of the scene, true unlocks it.
void setSceneTouch(stage::Stage& stage, bool enabled) {
  stage.settings().setBool(music_names::kTouchStateKey, enabled);
}

// Returns null when the file does not load; the caller decides whether it can go on without the
// node.
std::shared_ptr<stage::Node> buildFullScreen(stage::Stage& stage, const char* file) {
  auto node = stage::loadSceneNode(stage, file);
  if (node == nullptr) return nullptr;
  node->setPosition(480, 320);
  node->setAnchorPoint({0.5f, 0.5f});
  node->setGlobalZOrder(kExitPanelGlobalZ);
  return node;
}

// The web pages shown in `node`'s subtree (a hidden node hides its subtree).
void collectShownPages(stage::Node& node, std::vector<std::weak_ptr<stage::Node>>& out) {
  if (!node.isVisible()) return;
  if (dynamic_cast<stage::WebView*>(&node) != nullptr) out.push_back(node.shared_from_this());
  for (const auto& child : node.children()) collectShownPages(*child, out);
}

}  // namespace

std::shared_ptr<exitMenu> exitMenu::createExitMenu(stage::Stage& stage, stage::Menu* menu,
                                                   stage::Node* owner) {
  // Made by hand because this init takes the menu and the owner as arguments.
  auto layer = std::make_shared<exitMenu>(stage);
  if (!layer->init(menu, owner)) return nullptr;
  return layer;
}

exitMenu::~exitMenu() {
  // The key listener has a fixed priority, so nothing else ties it to this layer.
  if (keyListener != nullptr) {
    stage().dispatcher().removeEventListener(keyListener.get());
  }
}

bool exitMenu::init(stage::Menu* menu, stage::Node* owner) {
  if (!stage::Layer::init()) return false;
  setName(kExitMenuLayerName);
  ownerLayer = owner;
  ownerMenu = menu;
  // Both flags are read once here; later changes to the settings do not reach this menu.
  onMainFlag = stage().settings().getBool(kIsOnMainKey, false);
  panelReadyFlag = stage().settings().getBool(kExitImageReadyKey, false);

  auto touches = stage::EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this](stage::Touch* touch) { return onTouchBegan(touch); };
  stage().dispatcher().addEventListenerWithSceneGraphPriority(touches, this);

  dimmer = panelRoot = textNode = yesButton = noButton = nullptr;
  panelTimeline = nullptr;
  // The one-second pause only matters when the ready flag was true. Otherwise loadDefault, called
  // just below, ends it at once. With the flag true, neither the panel nor the key listener exists
  // until loadDefault is called.
  ignoreTouches = true;
  stage::after(this, 1.0, [this] { ignoreTouches = false; });
  if (!panelReadyFlag) loadDefault();
  return true;
}

void exitMenu::loadDefault() {
  if (!onMainFlag) setSceneTouch(stage(), true);
  shown = false;
  ignoreTouches = false;

  keyListener = stage::EventListenerKeyboard::create();
  keyListener->onKeyReleased = [this](stage::KeyCode key) { onKeyReleased(key); };
  // Registered before the scene files are loaded, so the back key still switches the shown state
  // when the panel cannot be built.
  stage().dispatcher().addEventListenerWithFixedPriority(keyListener, kExitKeyPriority);

  auto black = buildFullScreen(stage(), kDimmerFile);
  if (black != nullptr) {
    black->setVisible(false);
    dimmer = black.get();
    addChild(black, 0);
  }
  auto panel = buildFullScreen(stage(), kExitPanelFile);
  // Without the panel the text node stays null, and onTouchBegan then skips both button tests.
  if (panel == nullptr) return;
  panelRoot = panel.get();
  addChild(panel, 0);
  auto timeline = stage::loadTimeline(stage(), kExitPanelFile);
  panelTimeline = timeline.get();
  panelRoot->runAction(timeline);
  // Frame 0 is the hidden pose, held until showPanel plays the opening animation.
  panelTimeline->gotoFrameAndPause(0);

  textNode = panelRoot->lookup(kExitTextNode);
  if (textNode == nullptr) return;
  // Both buttons are looked up below the text node, which is why onTouchBegan converts the touch
  // into that node's space.
  yesButton = textNode->lookup(kExitYesNode);
  noButton = textNode->lookup(kExitNoNode);
}

void exitMenu::onKeyReleased(stage::KeyCode key) {
  if (key != stage::KeyCode::back && key != stage::KeyCode::backspace) return;
  // An open panel over the screen (the parental gate, the album, ...) takes the key first.
  if (offerBackKeyToPanel(stage())) return;
  if (!shown) {
    showPanel();
  } else {
    hidePanelByKey();
  }
}

bool exitMenu::onTouchBegan(stage::Touch* touch) {
  // While the panel shows it takes every touch (claimed and swallowed): nothing under it, the
  // screen or an overlay, is reached.
  const bool tookIt = shown;
  if (ignoreTouches || textNode == nullptr) return tookIt;
  const stage::Vec2 point = touch->getLocation();
  // Both tests run whether the panel is shown or not: the hidden pose keeps the buttons away.
  if (noButton != nullptr && noButton->hitTest(point)) hidePanelByNo();
  if (yesButton != nullptr && yesButton->hitTest(point)) quitGame();
  return tookIt;
}

// The late "exitVisible" false of a hide is not stored when the panel shows again by then.
void exitMenu::storeHiddenUnlessShown() {
  if (!shown) stage().settings().setBool(kExitVisibleKey, false);
}

// The platform draws a web page over every picture of the game (the privacy page), so the
// pages of the screen are hidden while the panel shows: the panel and its "yes" are above them.
void exitMenu::hidePagesBelow() {
  coveredPages.clear();
  if (stage::Scene* scene = stage().runningScene()) collectShownPages(*scene, coveredPages);
  for (const auto& page : coveredPages) {
    if (auto node = page.lock()) node->setVisible(false);
  }
}

void exitMenu::showPagesAgain() {
  for (const auto& page : coveredPages) {
    if (auto node = page.lock()) node->setVisible(true);
  }
  coveredPages.clear();
}

void exitMenu::showPanel() {
  shown = true;
  hidePagesBelow();
  setSceneTouch(stage(), false);
  if (panelTimeline != nullptr) panelTimeline->play(kExitInAnimation, false);
  if (dimmer != nullptr) dimmer->setVisible(true);
  stage().settings().setBool(kExitVisibleKey, true);
  if (ownerMenu != nullptr) ownerMenu->setEnabled(false);
}

void exitMenu::hidePanelByKey() {
  shown = false;
  showPagesAgain();
  stage::after(this, 1.5, [this] { releaseSceneTouch(stage().settings()); });
  if (panelTimeline != nullptr) panelTimeline->play(kExitOutAnimation, false);
  if (dimmer != nullptr) dimmer->setVisible(false);
  stage().settings().setBool(kExitVisibleKey, false);
  stage::after(this, 0.1, [this] { storeHiddenUnlessShown(); });
  if (ownerMenu != nullptr) ownerMenu->setEnabled(true);
}

void exitMenu::hidePanelByNo() {
  shown = false;
  showPagesAgain();
  stage::after(this, 1.5, [this] { releaseSceneTouch(stage().settings()); });
  if (panelTimeline != nullptr) panelTimeline->play(kExitOutAnimation, false);
  if (dimmer != nullptr) dimmer->setVisible(false);
  stage::after(this, 0.1, [this] { storeHiddenUnlessShown(); });
  if (ownerMenu != nullptr) ownerMenu->setEnabled(true);
}

void exitMenu::quitGame() {
  // Settings outlast the run, so the flag is cleared before the program ends; the next run would
  // otherwise find the panel marked as visible.
  stage().settings().setBool(kExitVisibleKey, false);
  stage().end();
  stage().terminate(0);
}

}  // namespace stablestyle
