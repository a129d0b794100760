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
      kGatePanelPicture,      kDimmerPicture,      kCrossPicture,         kAlbumBackdropPicture,
      kAlbumSlotPicture,      kAlbumEmptyPicture,  kAlbumNextPicture,     kAlbumPrevPicture,
      kAlbumViewFramePicture, kAlbumDeletePicture, kSettingsPanelPicture, kSwitchOnPicture,
      kSwitchOffPicture,      kAlbumButtonPicture, kSettingsButtonPicture};
  for (int n = 0; n < 6; ++n) names.push_back(gateQuestionPicture(n));
  for (int value = 10; value <= 18; ++value) names.push_back(gateAnswerPicture(value));
  for (const std::string& name : names) EXPECT_TRUE(h->assets().exists(name)) << name;
}

}  // namespace
