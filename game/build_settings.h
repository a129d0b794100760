#pragma once
// Build settings (CMake cache variables): the promotion server, the host activity class and
// the privacy page. The application may ask another promotion server for one run
// (AppDelegate::promotionBase).

namespace stablestyle::build {

const char* promotionBase();
const char* hostActivityClass();
const char* privacyUrl();

}  // namespace stablestyle::build
