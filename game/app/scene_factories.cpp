/*
 * Builds a new scene per call for the stage it is given, so that callers need only the factory
 * declarations and not the screen classes. The splash, the main menu and the selection go through
 * their class's own static scene function; the four activities share the ActivityScene::makeScene
 * template and differ only in the class they pass.
 */
#include "app/scene_factories.h"

#include "activities/game_play_scence_dress_up.h"
#include "activities/game_play_scene_cleaning.h"
#include "activities/game_play_scene_make_up.h"
#include "activities/game_play_scene_spa.h"
#include "app/game_play_scene_selection.h"
#include "app/main_menu.h"
#include "app/splash.h"
#include "stage/layer.h"
#include "stage/scene.h"

namespace stablestyle {

std::shared_ptr<stage::Scene> makeSplashScene(stage::Stage& stage) { return Splash::scene(stage); }
std::shared_ptr<stage::Scene> makeMainMenuScene(stage::Stage& stage) {
  return MainMenu::scene(stage);
}
std::shared_ptr<stage::Scene> makeSelectionScene(stage::Stage& stage) {
  return GamePlaySceneSelection::scene(stage);
}
std::shared_ptr<stage::Scene> makeCleaningScene(stage::Stage& stage) {
  return ActivityScene::makeScene<GamePlaySceneCleaning>(stage);
}
std::shared_ptr<stage::Scene> makeSpaScene(stage::Stage& stage) {
  return ActivityScene::makeScene<GamePlaySceneSpa>(stage);
}
std::shared_ptr<stage::Scene> makeMakeUpScene(stage::Stage& stage) {
  return ActivityScene::makeScene<GamePlaySceneMakeUp>(stage);
}
std::shared_ptr<stage::Scene> makeDressUpScene(stage::Stage& stage) {
  return ActivityScene::makeScene<GamePlayScenceDressUp>(stage);
}

// Needs no stage, since the layer stays empty; its name is what tells one such scene from another.
std::shared_ptr<stage::Scene> makePlaceholderScene(const char* layerName) {
  auto scene = stage::Scene::create();
  auto layer = stage::Layer::create();
  layer->setName(layerName);
  scene->addChild(layer, 0);
  return scene;
}

}  // namespace stablestyle
