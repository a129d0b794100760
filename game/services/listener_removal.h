#pragma once
// What a screen does just before it changes scene: every touch and key listener of the event
// dispatcher goes (the next scene registers its own).

namespace stage {
class Stage;
}

namespace stablestyle {

void removeTouchAndKeyListeners(stage::Stage& stage);

}  // namespace stablestyle
