/*
 * Clears the single-touch, multi-touch and keyboard listeners of the whole dispatcher, whoever
 * registered them, the caller's own included; listeners of other kinds are left registered.
 */
#include "services/listener_removal.h"

#include "stage/event_dispatcher.h"
#include "stage/event_listener.h"
#include "stage/stage.h"

namespace stablestyle {

void removeTouchAndKeyListeners(stage::Stage& stage) {
  stage::EventDispatcher& dispatcher = stage.dispatcher();
  dispatcher.removeEventListenersForKind(stage::EventListener::Kind::touchOneByOne);
  dispatcher.removeEventListenersForKind(stage::EventListener::Kind::touchAllAtOnce);
  dispatcher.removeEventListenersForKind(stage::EventListener::Kind::keyboard);
}

}  // namespace stablestyle
