/*
 * Making the scene runs init, which empties the texture cache, resets the stored promotion values
 * and starts the loading animation. From there a timed sequence on the layer takes over, and its
 * last step changes to the main menu. No touch can shorten the wait.
 */
#include "app/splash.h"

#include "activities/timed_steps.h"
#include "app/scene_factories.h"
#include "app/shell_names.h"
#include "promotion/promotion_feed_names.h"
#include "services/listener_removal.h"
#include "services/scene_with_layer.h"
#include "stage/scene.h"
#include "stage/scene_files.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle {

using namespace shell_names;

std::shared_ptr<stage::Scene> Splash::scene(stage::Stage& stage) {
  return sceneWithLayer<Splash>(stage);
}

bool Splash::init() {
  if (!stage::Layer::init()) return false;
  setName(kSplashLayerName);
  stage().textures().removeAll();
  resetPromotionState();
  showLoading();
  return true;
}

void Splash::resetPromotionState() {
  stage::Settings& settings = stage().settings();
  for (const char* key : kSplashNullStringKeys) settings.setString(key, feed_names::kEmptyValue);
  for (const BoolReset& reset : kSplashBoolResets) settings.setBool(reset.key, reset.value);
}

void Splash::showLoading() {
  disableSceneTouch();
  std::shared_ptr<stage::Node> node = stage::loadSceneNode(stage(), kLoadingFile);
  // Without a node from the scene file an empty one takes its place, so loadingNode is not null
  // below.
  if (node == nullptr) node = stage::Node::create();
  std::shared_ptr<stage::Timeline> timeline = stage::loadTimeline(stage(), kLoadingFile);
  loadingNode = node.get();
  loadingTimeline = timeline.get();
  loadingNode->runAction(timeline);
  addChild(node, kLoadingZ);

  // Times count from the start of the sequence: the closing animation begins at 3.0 and has 3.5 -
  // 3.0 = 0.5 s before the scene changes.
  TimedSteps(this)
      .at(0.0, [this] { loadingTimeline->play(kLoadingAnimation, true); })
      .at(3.0, [this] { loadingTimeline->play(kLoadingEndAnimation, false); })
      .at(3.5, [this] { leaveForMainMenu(); })
      .run();
}

void Splash::leaveForMainMenu() {
  enableSceneTouch();
  // Runs before the menu scene is made, so listeners which that scene registers while being built
  // are not removed too.
  removeTouchAndKeyListeners(stage());
  runScene(makeMainMenuScene(stage()));
}

}  // namespace stablestyle
