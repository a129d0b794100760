#pragma once
// What the panels made in code share (the parental gate, the album, the sound settings): named
// picture parts and one swallowing listener that looks at touch-downs only.

#include <string>

#include "stage/event_listener.h"
#include "stage/geometry.h"
#include "stage/stage.h"

namespace stage {
class Node;
class Sprite;
}  // namespace stage

namespace stablestyle {

// A sprite of `picture`, named `name`, at `position`, added to `parent` at local z-order `z`.
stage::Sprite* addNamedSprite(stage::Stage& stage, stage::Node* parent, const char* picture,
                              const std::string& name, stage::Vec2 position, int z = 0);

// Binds `panel`'s onTouchBegan to a one-at-a-time listener for it that swallows what it claims.
template <class Panel>
void listenToTouchDowns(stage::Stage& stage, Panel* panel) {
  auto listener = stage::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [panel](stage::Touch* touch) { return panel->onTouchBegan(touch); };
  stage.dispatcher().addEventListenerWithSceneGraphPriority(listener, panel);
}

}  // namespace stablestyle
