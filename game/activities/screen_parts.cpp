/*
 * Builds shared screen parts and hands them to the layer or node passed in. A local shared pointer
 * holds each new part until that owner takes it, so the raw pointers returned are borrowed and
 * last only while the owner keeps the part. A missing butterfly or timeline node is passed over,
 * and playOn accepts the null that results.
 */
#include "activities/screen_parts.h"

#include <memory>

#include "activities/activity_names.h"
#include "promotion/exit_menu.h"
#include "services/music.h"
#include "stage/particle_system.h"
#include "stage/scene_files.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace activity_names;

void addBlackBand(stage::Stage& stage, stage::Node* layer) {
  auto black = stage::Sprite::create(stage, kBlackPicture);
  black->setName(kBlackNode);
  // With y running upward, anchor (0, 1) makes the position stand for the picture's top-left
  // corner, so the band hangs down from y = 640.
  black->setAnchorPoint({0, 1});
  black->setPosition(0, 640);
  black->setScale(1);
  layer->addChild(black, kBlackZ);
}

stage::ParticleSystem* addTouchSparkle(stage::Stage& stage, stage::Node* layer, const char* file) {
  auto sparkle = stage::ParticleSystem::create(stage, file);
  sparkle->setName(kTouchSparkleNode);
  sparkle->setPosition(480, 320);
  layer->addChild(sparkle, kTouchSparkleZ);
  sparkle->stopSystem();
  return sparkle.get();
}

stage::Node* addExitMenu(stage::Stage& stage, stage::Node* layer) {
  std::shared_ptr<exitMenu> menu = exitMenu::createExitMenu(stage, nullptr, layer);
  if (menu == nullptr) return nullptr;
  menu->setGlobalZOrder(kExitMenuGlobalZ);
  layer->addChild(menu, kExitMenuZ);
  return menu.get();
}

void startButterflies(Music& music, stage::Node* root) {
  for (const char* name : kButterflyNodes) {
    if (stage::Node* butterfly = root->lookup(name)) {
      music.playAnimation(butterfly, kButterflyFrameCount, kButterflyPrefix, kButterflyFrameSeconds,
                          -1, false);
    }
  }
}

stage::Timeline* runTimelineOn(stage::Stage& stage, stage::Node* node, const char* file) {
  // The file is loaded even when the node is missing; only the run is skipped.
  std::shared_ptr<stage::Timeline> timeline = stage::loadTimeline(stage, file);
  if (node == nullptr) return nullptr;
  node->runAction(timeline);
  return timeline.get();
}

stage::Timeline* heldTimelineOn(stage::Stage& stage, stage::Node* node, const char* file,
                                int frame) {
  stage::Timeline* timeline = runTimelineOn(stage, node, file);
  if (timeline != nullptr) timeline->gotoFrameAndPause(frame);
  return timeline;
}

void playOn(stage::Timeline* timeline, const std::string& animation, bool loop) {
  if (timeline != nullptr) timeline->play(animation, loop);
}

void restartSparkle(stage::ParticleSystem* sparkle, stage::Vec2 point) {
  // The position is set before the reset so that emission starts at the new point.
  sparkle->setPosition(point);
  sparkle->resetSystem();
}

}  // namespace stablestyle
