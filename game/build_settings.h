#pragma once
// Build settings (CMake cache variables): the promotion server, the host activity class and
// the privacy page.

#include <string>

namespace stablestyle::build {

const char* promotionBase();
// Replaces promotionBase() for the rest of the run (the desktop program's --promotion-base).
void setPromotionBase(const std::string& base);
const char* hostActivityClass();
const char* privacyUrl();

}  // namespace stablestyle::build
