#pragma once
// The overlays that take every touch and swallow none (the banner and the more-apps screen)
// bind their four multi-touch handlers to one listener on themselves.

#include "stage/event_listener.h"
#include "stage/stage.h"

namespace stablestyle {

template <class Screen>
void listenToAllTouches(Screen* screen) {
  auto listener = stage::EventListenerTouchAllAtOnce::create();
  listener->onTouchesBegan = [screen](const auto& touches) { screen->onTouchesBegan(touches); };
  listener->onTouchesMoved = [screen](const auto& touches) { screen->onTouchesMoved(touches); };
  listener->onTouchesEnded = [screen](const auto& touches) { screen->onTouchesEnded(touches); };
  listener->onTouchesCancelled = [screen](const auto& touches) {
    screen->onTouchesCancelled(touches);
  };
  screen->stage().dispatcher().addEventListenerWithSceneGraphPriority(listener, screen);
}

}  // namespace stablestyle
