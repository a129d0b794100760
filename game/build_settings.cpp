// The build settings of the game, fixed when the library is compiled.
#include "build_settings.h"

namespace stablestyle::build {
namespace {
std::string& promotionBaseOverride() {
  static std::string base;
  return base;
}
}  // namespace

const char* promotionBase() {
  const std::string& base = promotionBaseOverride();
  return base.empty() ? STABLESTYLE_PROMOTION_BASE : base.c_str();
}
void setPromotionBase(const std::string& base) { promotionBaseOverride() = base; }
const char* hostActivityClass() { return STABLESTYLE_HOST_CLASS; }
const char* privacyUrl() { return STABLESTYLE_PRIVACY_URL; }

}  // namespace stablestyle::build
