#pragma once
// Draws one picture job with Cairo and writes it as PNG.

#include <filesystem>

#include "recipe.h"
#include "scope.h"

namespace artgen {

// The variables of a job: the frame variable and `t` for sequences, `w`/`h` for pictures.
Scope jobScope(const Job& job);

// Throws std::runtime_error naming the op that failed.
void renderPicture(const Job& job, const std::filesystem::path& out);

}  // namespace artgen
