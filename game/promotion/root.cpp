#include "promotion/root.h"

#include "build_settings.h"
#include "promotion/promotion_names.h"
#include "stage/stage.h"

namespace stablestyle {

using namespace promotion_names;

namespace {

void callHost(const char* method, int placement) {
  stage::Stage::current().host().callVoidInt(build::hostActivityClass(), method, placement);
}

}  // namespace

Root* Root::getInstance() {
  // Never destroyed: the host may be called until the process ends.
  static Root* const instance = new Root();
  return instance;
}

Root::Root() : deviceId(kDefaultDeviceId) {
  // An empty answer means the host has no such method; the default id stays.
  std::string answer =
      stage::Stage::current().host().callString(build::hostActivityClass(), kHostUniqueId);
  if (!answer.empty()) deviceId = std::move(answer);
}

void Root::loadAds(int placement) { callHost(kHostLoadAd, placement); }

void Root::showAds(int placement) { callHost(kHostShowAd, placement); }

void Root::hideAds(int placement) { callHost(kHostHideAd, placement); }

}  // namespace stablestyle
