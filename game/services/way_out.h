#pragma once
// The one way out of the game: every address that leaves it (the store links of the banner and
// the more-apps tiles, the rate-us store page) goes through leaveGame, the only caller of the
// platform's URL opener. With the parental gate on, a grown-up answers its question first.

#include <string>

namespace stage {
class Stage;
}

namespace stablestyle {

void leaveGame(stage::Stage& stage, const std::string& url);
// True only while leaveGame hands an address to the URL opener (an opener can check that it is
// called from nowhere else).
bool isLeavingGame();

}  // namespace stablestyle
