#pragma once
// The scenes one screen switches to, made by name of their screen. Each returns a new scene
// holding the screen's layer; a screen that is not built yet gives a plain scene whose layer
// is named after its class, until its own factory takes the place of the placeholder.

#include <memory>

namespace stage {
class Scene;
}

namespace stablestyle {

std::shared_ptr<stage::Scene> makeSplashScene();
std::shared_ptr<stage::Scene> makeMainMenuScene();
// The activity selection (GamePlaySceneSelection).
std::shared_ptr<stage::Scene> makeSelectionScene();
// The four care activities by activity number: 1 cleaning, 2 spa, 3 make-up, 4 dress-up.
std::shared_ptr<stage::Scene> makeCleaningScene();
std::shared_ptr<stage::Scene> makeSpaScene();
std::shared_ptr<stage::Scene> makeMakeUpScene();
std::shared_ptr<stage::Scene> makeDressUpScene();

// A plain scene whose only child is an empty layer named `layerName`.
std::shared_ptr<stage::Scene> makePlaceholderScene(const char* layerName);

}  // namespace stablestyle
