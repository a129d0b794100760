// The asset pack has every picture the parental gate, the snapshot album, the sound settings
// and the main menu's two new buttons load by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/grown_up_names.h"
#include "support/promotion_screen.h"

namespace {

using namespace stablestyle::grown_up_names;

class GrownUpAssets : public stagetest::PromotionScreen {};

TEST_F(GrownUpAssets, EveryPictureIsThere) {
  std::vector<std::string> names = {
      kGatePanelPicture,      kDimmerPicture,      kCrossPicture,          kAlbumBackdropPicture,
      kAlbumSlotPicture,      kAlbumEmptyPicture,  kAlbumNextPicture,      kAlbumPrevPicture,
      kAlbumViewFramePicture, kAlbumDeletePicture, kSettingsPanelPicture,  kSwitchOnPicture,
      kSwitchOffPicture,      kAlbumButtonPicture, kSettingsButtonPicture, kGateWhatIsPicture,
      kGateBoxPicture,        kGateDeletePicture,  kGateLockedPicture,     kGateSecondsPicture};
  // Every number a question can add, from 10 to 49.
  for (int n = 10; n <= 49; ++n) {
    names.push_back(gateNumberPicture(n));
    names.push_back(gatePlusPicture(n));
  }
  for (int digit = 0; digit <= 9; ++digit) {
    names.push_back(gateBoxPicture(digit));
    names.push_back(gateKeyPicture(digit));
  }
  for (const std::string& name : names) EXPECT_TRUE(h->assets().exists(name)) << name;
}

}  // namespace
