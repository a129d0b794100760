// Stand-ins for the screens that are not built yet, one function each. A screen's own factory,
// defined beside its class, replaces its line here.

#include "app/scene_factories.h"

namespace stablestyle {

std::shared_ptr<stage::Scene> makeSplashScene(stage::Stage&) {
  return makePlaceholderScene("Splash");
}
std::shared_ptr<stage::Scene> makeMainMenuScene(stage::Stage&) {
  return makePlaceholderScene("MainMenu");
}
std::shared_ptr<stage::Scene> makeSelectionScene(stage::Stage&) {
  return makePlaceholderScene("GamePlaySceneSelection");
}
std::shared_ptr<stage::Scene> makeSpaScene(stage::Stage&) {
  return makePlaceholderScene("GamePlaySceneSpa");
}
std::shared_ptr<stage::Scene> makeMakeUpScene(stage::Stage&) {
  return makePlaceholderScene("GamePlaySceneMakeUp");
}
std::shared_ptr<stage::Scene> makeDressUpScene(stage::Stage&) {
  return makePlaceholderScene("GamePlayScenceDressUp");
}

}  // namespace stablestyle
