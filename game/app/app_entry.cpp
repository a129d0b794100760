#include "app/app_entry.h"

#include <functional>
#include <map>

#include "app/app_delegate.h"
#include "app/scene_factories.h"
#include "promotion/promotion_demo.h"
#include "stage/scene.h"

namespace stablestyle {

std::unique_ptr<stage::Application> makeApplication(
    std::function<std::shared_ptr<stage::Scene>()> firstScene) {
  return std::make_unique<AppDelegate>(std::move(firstScene));
}

std::shared_ptr<stage::Scene> makeSceneByName(const std::string& name) {
  static const std::map<std::string, std::function<std::shared_ptr<stage::Scene>()>> screens = {
      {"splash", makeSplashScene},
      {"main-menu", makeMainMenuScene},
      {"selection", makeSelectionScene},
      {"cleaning", makeCleaningScene},
      {"spa", makeSpaScene},
      {"make-up", makeMakeUpScene},
      {"dress-up", makeDressUpScene},
      {"promotion-demo", PromotionDemo::scene},
  };
  const auto found = screens.find(name);
  return found == screens.end() ? nullptr : found->second();
}

}  // namespace stablestyle
