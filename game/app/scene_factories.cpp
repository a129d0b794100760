#include "app/scene_factories.h"

#include "activities/game_play_scence_dress_up.h"
#include "activities/game_play_scene_cleaning.h"
#include "activities/game_play_scene_spa.h"
#include "app/game_play_scene_selection.h"
#include "app/main_menu.h"
#include "app/splash.h"
#include "stage/layer.h"
#include "stage/scene.h"

namespace stablestyle {

std::shared_ptr<stage::Scene> makeSplashScene() { return Splash::scene(); }
std::shared_ptr<stage::Scene> makeMainMenuScene() { return MainMenu::scene(); }
std::shared_ptr<stage::Scene> makeSelectionScene() { return GamePlaySceneSelection::scene(); }
std::shared_ptr<stage::Scene> makeCleaningScene() { return GamePlaySceneCleaning::scene(); }
std::shared_ptr<stage::Scene> makeSpaScene() { return GamePlaySceneSpa::scene(); }
std::shared_ptr<stage::Scene> makeDressUpScene() { return GamePlayScenceDressUp::scene(); }

std::shared_ptr<stage::Scene> makePlaceholderScene(const char* layerName) {
  auto scene = stage::Scene::create();
  auto layer = stage::Layer::create();
  layer->setName(layerName);
  scene->addChild(layer, 0);
  return scene;
}

}  // namespace stablestyle
