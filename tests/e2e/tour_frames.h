#pragma once
// The whole-game tour (tests/e2e/whole_game.script and the legs of scripts/tours) played by the
// script driver with the real asset pack on the ports given, every few frames handed to a
// comparison that draws the frame in two ways and says whether they show the same pixels.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "desktop_platform.h"
#include "stage/stage.h"

namespace stagetest {

struct ComparedFrames {
  int compared = 0, different = 0;
  std::uint64_t firstDifferent = 0;  // the stage's frame number of the first that differed
};

// Plays the tour on `ports` (made for a headless run on `dataDir`, the renderer set as the test
// needs), calling `same` on every `every`-th frame that no capture waits for. A script that
// does not play is a test failure.
ComparedFrames playTourComparing(stablestyle::desktop::DesktopPlatform ports,
                                 const std::string& dataDir, int every,
                                 const std::function<bool(stage::Stage&)>& same);

// The bytes of a surface's rows, to compare frames.
std::vector<std::uint8_t> pixelsOf(const SDL_Surface* s);

}  // namespace stagetest
