#include "services/back_key_panel.h"

#include "stage/node.h"
#include "stage/scene.h"
#include "stage/stage.h"

namespace stablestyle {

namespace {

// The last open panel of `node`'s subtree in drawing order (children after their parent).
BackKeyPanel* lastOpenPanel(stage::Node* node) {
  BackKeyPanel* found = nullptr;
  if (auto* panel = dynamic_cast<BackKeyPanel*>(node); panel != nullptr && panel->takesBackKey()) {
    found = panel;
  }
  for (stage::Node* child : node->sortedChildren()) {
    if (BackKeyPanel* inner = lastOpenPanel(child)) found = inner;
  }
  return found;
}

}  // namespace

bool offerBackKeyToPanel(stage::Stage& stage) {
  stage::Scene* scene = stage.runningScene();
  if (scene == nullptr) return false;
  BackKeyPanel* panel = lastOpenPanel(scene);
  if (panel == nullptr) return false;
  panel->onBackKey();
  return true;
}

}  // namespace stablestyle
