#pragma once
// The scenes one screen switches to, made by name of their screen on the stage that will run
// them. Each returns a new scene holding the screen's layer; a screen that is not built yet
// gives a plain scene whose layer is named after its class, until its own factory takes the
// place of the placeholder.

#include <memory>

namespace stage {
class Scene;
class Stage;
}  // namespace stage

namespace stablestyle {

std::shared_ptr<stage::Scene> makeSplashScene(stage::Stage& stage);
std::shared_ptr<stage::Scene> makeMainMenuScene(stage::Stage& stage);
// The activity selection (GamePlaySceneSelection).
std::shared_ptr<stage::Scene> makeSelectionScene(stage::Stage& stage);
// The four care activities by activity number: 1 cleaning, 2 spa, 3 make-up, 4 dress-up.
std::shared_ptr<stage::Scene> makeCleaningScene(stage::Stage& stage);
std::shared_ptr<stage::Scene> makeSpaScene(stage::Stage& stage);
std::shared_ptr<stage::Scene> makeMakeUpScene(stage::Stage& stage);
std::shared_ptr<stage::Scene> makeDressUpScene(stage::Stage& stage);

// A plain scene whose only child is an empty layer named `layerName`.
std::shared_ptr<stage::Scene> makePlaceholderScene(const char* layerName);

}  // namespace stablestyle
