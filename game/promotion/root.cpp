#include "promotion/root.h"

#include "build_settings.h"
#include "promotion/promotion_names.h"
#include "stage/stage.h"

namespace stablestyle {

using namespace promotion_names;

Root::Root(stage::Stage& stage) : stage_(stage), deviceId(kDefaultDeviceId) {
  // An empty answer means the host has no such method; the default id stays.
  std::string answer = stage_.host().callString(build::hostActivityClass(), kHostUniqueId);
  if (!answer.empty()) deviceId = std::move(answer);
}

void Root::callHost(const char* method, int placement) {
  stage_.host().callVoidInt(build::hostActivityClass(), method, placement);
}

void Root::loadAds(int placement) { callHost(kHostLoadAd, placement); }

void Root::showAds(int placement) { callHost(kHostShowAd, placement); }

void Root::hideAds(int placement) { callHost(kHostHideAd, placement); }

}  // namespace stablestyle
