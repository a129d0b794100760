/*
 * Puts askGrownUp in front of each URL opened on the stage; `open` runs at once or after a right
 * answer.
 */
#include "services/way_out.h"

#include <utility>

#include "services/parental_gate.h"
#include "stage/stage.h"

namespace stablestyle {

void guardTheWayOut(stage::Stage& stage) {
  stage.urls().setGuard([&stage](const std::string&, std::function<void()> open) {
    askGrownUp(stage, std::move(open));
  });
}

void leaveGame(stage::Stage& stage, const std::string& url) { stage.urls().open(url); }

}  // namespace stablestyle
