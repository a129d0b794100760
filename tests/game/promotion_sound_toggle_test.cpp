// The sound toggle of a screen that carries the promotion overlays: it switches sound while
// touch is free and only bounces while the touch lock (here: the exit panel) is held.

#include "stage/menu.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/promotion_screen.h"

namespace {

using stagetest::kNowhere;
using stagetest::PromotionScreen;

class PromotionSoundToggle : public PromotionScreen {
 protected:
  std::string buttonPicture() {
    auto* item = dynamic_cast<stage::MenuItemImage*>(node("soundButton"));
    return item != nullptr && item->normalImage()->texture() != nullptr
               ? item->normalImage()->texture()->name()
               : std::string();
  }
};

TEST_F(PromotionSoundToggle, SwitchesSoundOffAndOnWhileTouchIsFree) {
  start();
  h.stepSeconds(2.2);  // the ad-loading overlay over the toggle has gone
  EXPECT_EQ(buttonPicture(), "soundOn.png");
  tapNode("soundButton");
  EXPECT_FALSE(settings().getBool("soundState", true));
  EXPECT_FLOAT_EQ(h.rec.audio->musicVolume, 0.0f);
  EXPECT_EQ(buttonPicture(), "soundOff.png");
  EXPECT_TRUE(logged("sound off call"));
  h.stepSeconds(0.5);
  tapNode("soundButton");
  EXPECT_TRUE(settings().getBool("soundState", false));
  EXPECT_FLOAT_EQ(h.rec.audio->musicVolume, 1.0f);
  EXPECT_EQ(buttonPicture(), "soundOn.png");
  EXPECT_TRUE(h.trace.contains("music", {{"path", "bg.mp3"}, {"loop", true}}));
  EXPECT_TRUE(logged("is touch :: 1"));
}

// The shown exit panel takes every touch: the toggle under it is not reached at all.
TEST_F(PromotionSoundToggle, IsNotReachedUnderTheShownExitPanel) {
  start();
  h.stepSeconds(2.2);
  pressBack();
  ASSERT_FALSE(settings().getBool("touchState", true));
  auto* item = node("soundButton");
  h->touch(stage::TouchPhase::began, 1, centreOf("soundButton"));
  h->touch(stage::TouchPhase::ended, 1, centreOf("soundButton"));
  h.stepSeconds(0.2);
  EXPECT_FLOAT_EQ(item->scale(), 1.0f) << "no press animation";
  EXPECT_FALSE(logged("is touch :: 0"));
  EXPECT_FALSE(h.trace.contains("store", {{"key", "soundState"}}));
  EXPECT_FALSE(h.trace.contains("music-volume", {{"volume", 0}}));
  EXPECT_EQ(buttonPicture(), "soundOn.png");

  // Hidden again, the lock is released 1.5 s later and the toggle works.
  pressBack();
  h.stepSeconds(1.6);
  tapNode("soundButton");
  EXPECT_FALSE(settings().getBool("soundState", true));
  EXPECT_EQ(buttonPicture(), "soundOff.png");
}

TEST_F(PromotionSoundToggle, EffectsPlayWithSoundOff) {
  settings().setBool("soundState", false);
  start();
  EXPECT_EQ(buttonPicture(), "soundOff.png");
  h.stepSeconds(2.2);
  tap(kNowhere);
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 1u);
}

}  // namespace
