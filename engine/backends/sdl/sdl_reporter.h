#pragma once
// The SDL backends report through the engine's Reporter (stage/reporter.h).

#include "stage/reporter.h"

namespace stage::sdl {
using stage::Reporter;
}  // namespace stage::sdl
