// Stand-ins for the screens that are not built yet. Each is one function: the issue that
// builds a screen removes its line here and defines the factory beside the screen's class.

#include "app/scene_factories.h"

namespace stablestyle {

std::shared_ptr<stage::Scene> makeMakeUpScene() {
  return makePlaceholderScene("GamePlaySceneMakeUp");
}

}  // namespace stablestyle
