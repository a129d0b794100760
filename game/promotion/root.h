#pragma once
// The host bridge: the one place where the game calls the host app, through static methods
// of the host activity class (a build setting). Every call is fire-and-forget.

#include <string>

namespace stablestyle {

class Root {
 public:
  // The process-wide bridge, made on first use (asking the host for the device id) and never
  // destroyed.
  static Root* getInstance();

  // `placement` 1 is the banner ad, 2 the full-screen ad.
  void loadAds(int placement);
  void showAds(int placement);
  void hideAds(int placement);

  // "1234567890" unless the host answered "getUniqueID".
  const std::string& getDeviceId() const { return deviceId; }

 private:
  Root();
  std::string deviceId;
};

}  // namespace stablestyle
