#pragma once
// Synthesizes one sound recipe entry (layers of tones, noise and note strings) into mono
// samples at 44.1 kHz in [-1, 1].

#include "scope.h"
#include "values.h"
#include "voice.h"

namespace artgen {

// Throws std::runtime_error naming the layer and the problem.
Samples synthesize(const Json& entry, const Scope& scope);

}  // namespace artgen
