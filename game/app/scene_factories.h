#pragma once
// The scenes one screen switches to, made by name of their screen on the stage that will run
// them. Each returns a new scene holding the screen's layer; a screen that is not built yet
// gives a plain scene whose layer is named after its class, until its own factory takes the
// place of the placeholder.

#include <memory>

#include "activities/activity_exits.h"

namespace stage {
class Scene;
class Stage;
}  // namespace stage

namespace stablestyle {

// The main menu, the selection and the spa, make-up and dress-up scenes are declared in
// activities/activity_exits.h.
std::shared_ptr<stage::Scene> makeSplashScene(stage::Stage& stage);
// The cleaning, activity 1 (the others: 2 spa, 3 make-up, 4 dress-up).
std::shared_ptr<stage::Scene> makeCleaningScene(stage::Stage& stage);

// A plain scene whose only child is an empty layer named `layerName`.
std::shared_ptr<stage::Scene> makePlaceholderScene(const char* layerName);

}  // namespace stablestyle
