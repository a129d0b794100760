#pragma once
// Where an activity leads outside itself: the screens its home and next buttons open and the
// level-up pop-up at its end. The activities name them here; the application shell (game/app)
// makes them, so that game/app depends on game/activities and not the other way round.

#include <memory>

namespace stage {
class Node;
class Scene;
class Stage;
}  // namespace stage

namespace stablestyle {

// New scenes on `stage` for the screens an activity's buttons lead to.
std::shared_ptr<stage::Scene> makeMainMenuScene(stage::Stage& stage);
// The activity selection (GamePlaySceneSelection).
std::shared_ptr<stage::Scene> makeSelectionScene(stage::Stage& stage);
std::shared_ptr<stage::Scene> makeSpaScene(stage::Stage& stage);
std::shared_ptr<stage::Scene> makeMakeUpScene(stage::Stage& stage);
std::shared_ptr<stage::Scene> makeDressUpScene(stage::Stage& stage);

// Adds the level-up pop-up of activity `number` (1 cleaning, 2 spa) to `layer` at local z-order
// `z` and shows it; nothing when it cannot be made.
void showLevelUp(stage::Stage& stage, stage::Node* layer, int number, int z);

}  // namespace stablestyle
