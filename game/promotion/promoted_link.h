#pragma once
// Store links from the promotion feeds go to the platform's URL opener only when they are web
// or store addresses; anything else (file, javascript, intent, ...) is logged and dropped.

#include <string>

namespace stage {
class Stage;
}

namespace stablestyle {

// True for http:, https: and market: links (the scheme compared without regard to case) that
// hold no control character (a line break would smuggle a second address past the check).
bool isOpenableLink(const std::string& link);
// Sends `link` out of the game (leaveGame) when it is openable; returns whether it was sent.
bool openPromotedLink(stage::Stage& stage, const std::string& link);

}  // namespace stablestyle
