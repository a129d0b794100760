#include "services/listener_removal.h"

#include "stage/event_dispatcher.h"
#include "stage/event_listener.h"
#include "stage/stage.h"

namespace stablestyle {

void removeTouchAndKeyListeners() {
  stage::EventDispatcher& dispatcher = stage::Stage::current().dispatcher();
  dispatcher.removeEventListenersForKind(stage::EventListener::Kind::touchOneByOne);
  dispatcher.removeEventListenersForKind(stage::EventListener::Kind::touchAllAtOnce);
  dispatcher.removeEventListenersForKind(stage::EventListener::Kind::keyboard);
}

}  // namespace stablestyle
