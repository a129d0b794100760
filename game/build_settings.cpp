// The build settings of the game, fixed when the library is compiled.
#include "build_settings.h"

namespace stablestyle::build {

const char* promotionBase() { return STABLESTYLE_PROMOTION_BASE; }
const char* hostActivityClass() { return STABLESTYLE_HOST_CLASS; }
const char* privacyUrl() { return STABLESTYLE_PRIVACY_URL; }

}  // namespace stablestyle::build
