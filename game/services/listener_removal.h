#pragma once
// What a screen does just before it changes scene: every touch and key listener of the event
// dispatcher goes (the next scene registers its own).

namespace stablestyle {

void removeTouchAndKeyListeners();

}  // namespace stablestyle
