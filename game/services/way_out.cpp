#include "services/way_out.h"

#include "services/parental_gate.h"
#include "stage/stage.h"

namespace stablestyle {

namespace {

// Main thread only, like everything in the game.
int openingDepth = 0;

}  // namespace

void leaveGame(stage::Stage& stage, const std::string& url) {
  askGrownUp(stage, [&stage, url] {
    ++openingDepth;
    stage.urls().open(url);
    --openingDepth;
  });
}

bool isLeavingGame() { return openingDepth > 0; }

}  // namespace stablestyle
