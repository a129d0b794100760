#pragma once
// The host bridge: the one place where the game calls the host app, through static methods
// of the host activity class (a build setting). Every call is fire-and-forget.

#include <string>

namespace stage {
class Stage;
}

namespace stablestyle {

class Root {
 public:
  // The bridge owned by the application made last (AppDelegate::instance()), made on first
  // use; screens use the one of their stage, rootOf(stage).
  static Root* getInstance();
  // A bridge to the host of `stage`; asks the host for the device id.
  explicit Root(stage::Stage& stage);

  // `placement` 1 is the banner ad, 2 the full-screen ad.
  void loadAds(int placement);
  void showAds(int placement);
  void hideAds(int placement);

  // "1234567890" unless the host answered "getUniqueID".
  const std::string& getDeviceId() const { return deviceId; }

 private:
  void callHost(const char* method, int placement);
  stage::Stage& stage_;
  std::string deviceId;
};

}  // namespace stablestyle
