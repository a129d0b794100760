#pragma once
// One run of the `stablestyle` program: picks the mode (a window where there is a display,
// else headless), builds the platform and the stage, writes the trace, launches the game's
// application (or the demonstration one), runs the script or the interactive loop, and ends
// with the "quit" event. Returns the process's exit status: the game's when it terminated,
// 0 after a script or a closed window, 2 for a script error, 1 when the run could not start.

#include <string>

#include "desktop_options.h"

namespace stablestyle::desktop {

int runProgram(const DesktopOptions& options);

}  // namespace stablestyle::desktop
