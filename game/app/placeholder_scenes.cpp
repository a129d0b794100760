// Stand-ins for the screens that are not built yet, one function each. A screen's own factory,
// defined beside its class, replaces its line here.

#include "app/scene_factories.h"

namespace stablestyle {

std::shared_ptr<stage::Scene> makeMakeUpScene(stage::Stage&) {
  return makePlaceholderScene("GamePlaySceneMakeUp");
}

}  // namespace stablestyle
