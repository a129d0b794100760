#pragma once
// The screens that take one touch at a time bind their four touch handlers to one swallowing
// listener registered for themselves with scene-graph priority.

#include "stage/event_listener.h"
#include "stage/stage.h"

namespace stablestyle {

template <class Screen>
void listenToOneTouch(Screen* screen) {
  auto listener = stage::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [screen](stage::Touch* touch) { return screen->onTouchBegan(touch); };
  listener->onTouchMoved = [screen](stage::Touch* touch) { screen->onTouchMoved(touch); };
  listener->onTouchEnded = [screen](stage::Touch* touch) { screen->onTouchEnded(touch); };
  listener->onTouchCancelled = [screen](stage::Touch* touch) { screen->onTouchCancelled(touch); };
  screen->stage().dispatcher().addEventListenerWithSceneGraphPriority(listener, screen);
}

}  // namespace stablestyle
