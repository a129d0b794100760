/*
 * A derived overlay calls initOverlay first and then loadOverlay, and supplies onTouchDown and
 * closeOverlay. Touches are heard from initOverlay on but dropped until loadOverlay has set the
 * root.
 */
#include "promotion/promotion_overlay.h"

#include "stage/event_listener.h"
#include "stage/scene_files.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle {

namespace {

constexpr float kOverlayGlobalZ = 3;

}  // namespace

bool PromotionOverlay::initOverlay(stage::Stage& stage, const char* name, const char* what) {
  if (!stage::Layer::init()) return false;
  setName(name);
  // Only the pointer is kept, so the text must outlive the layer, as a string literal does.
  what_ = what;
  auto listener = stage::EventListenerTouchAllAtOnce::create();
  listener->onTouchesBegan = [this](const auto& touches) { onTouchesBegan(touches); };
  stage.dispatcher().addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

bool PromotionOverlay::loadOverlay(stage::Stage& stage, const char* file, const char* animation) {
  auto root = stage::loadSceneNode(stage, file);
  if (root == nullptr) {
    // The derived closeOverlay runs inside this call, before false is returned, so it must cope
    // with a null root and timeline.
    closeWithoutCross(stage);
    return false;
  }
  root->setPosition(480, 320);
  root->setAnchorPoint({0.5f, 0.5f});
  root->setGlobalZOrder(kOverlayGlobalZ);
  overlayRoot = root.get();
  addChild(root, 0);
  auto timeline = stage::loadTimeline(stage, file);
  overlayTimeline = timeline.get();
  overlayRoot->runAction(timeline);
  overlayTimeline->gotoFrameAndPause(0);
  overlayTimeline->play(animation, false);
  return true;
}

void PromotionOverlay::closeWithoutCross(stage::Stage& stage) {
  stage.log().warning("%s: no cross to close it with, closed at once", what_);
  closeOverlay();
}

void PromotionOverlay::onTouchesBegan(const std::vector<stage::Touch*>& touches) {
  if (touches.empty() || overlayRoot == nullptr) return;
  // Further fingers of the same batch are ignored.
  onTouchDown(touches.front()->getLocation());
}

}  // namespace stablestyle
