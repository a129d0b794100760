#pragma once
// The one way out of the game: every address that leaves it (the store links of the banner and
// the more-apps tiles, the rate-us store page) goes through the stage's URL front, which the
// application guards when it is attached to its stage: with the parental gate on, a grown-up
// answers its question before the address reaches the platform's opener. No game code reaches
// the opener another way.

#include <string>

namespace stage {
class Stage;
}

namespace stablestyle {

// Makes every address opened on `stage` ask a grown-up first while the parental gate is on.
void guardTheWayOut(stage::Stage& stage);
// Sends `url` out of the game, through the guard.
void leaveGame(stage::Stage& stage, const std::string& url);

}  // namespace stablestyle
