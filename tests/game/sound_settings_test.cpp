// Music and effects apart, on the main menu: "musicOn" and "effectsOn" silence one without the
// other; the sound button still switches both (and writes them only once they are stored); the
// sound settings panel shows what the button did, switches each one, and opens behind the
// parental gate when that is on.

#include "app/sound_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_menu.h"
#include "stage/menu.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/gate_keypad.h"
#include "support/shell_screen.h"

namespace {

class SoundApart : public stagetest::ShellScreen {
 protected:
  void start() {
    startAt(&stablestyle::makeMainMenuScene);
    menu = dynamic_cast<stablestyle::MainMenu*>(node("MainMenu"));
    ASSERT_NE(menu, nullptr);
    h.stepSeconds(3.0);
  }
  std::string pictureOf(const std::string& name) {
    auto* sprite = dynamic_cast<stage::Sprite*>(node(name));
    return sprite != nullptr && sprite->texture() ? sprite->texture()->name() : "";
  }
  std::string buttonPicture() {
    stage::Sprite* normal = menu->soundButton()->normalImage();
    return normal != nullptr && normal->texture() ? normal->texture()->name() : "";
  }
  std::size_t musicStarts() const { return h.trace.count("music"); }
  float volume() const { return h.trace.named("music-volume").back().number("volume"); }
  std::vector<std::string> storedKeys() const {
    std::vector<std::string> out;
    for (const auto& e : h.trace.named("store")) out.push_back(e.text("key"));
    return out;
  }

  stablestyle::MainMenu* menu = nullptr;
};

TEST_F(SoundApart, MusicOffWithEffectsOnPlaysTheEffectsOnly) {
  settings().setBool("musicOn", false);
  settings().setBool("effectsOn", true);
  start();
  EXPECT_EQ(musicStarts(), 0u);
  EXPECT_EQ(volume(), 0.0f);
  EXPECT_EQ(effectCount("sounds/welcome.mp3"), 1u);
}

TEST_F(SoundApart, EffectsOffSilencesEveryEffectAndTheMusicPlays) {
  settings().setBool("effectsOn", false);
  start();
  tapNode("title");
  EXPECT_EQ(h.trace.count("effect"), 0u);
  EXPECT_EQ(musicStarts(), 1u);
  EXPECT_EQ(volume(), 1.0f);
}

// With the keys absent the button writes "soundState" alone and effects play with sound off,
// as they always did.
TEST_F(SoundApart, WithBothKeysAbsentTheSoundButtonWritesOnlyItsOwnKey) {
  start();
  h.trace.clear();
  tapNode("soundButton");
  EXPECT_EQ(storedKeys(), std::vector<std::string>{"soundState"});
  EXPECT_EQ(volume(), 0.0f);
  tapNode("title");
  EXPECT_EQ(effectCount("welcome.mp3"), 1u);
}

// Once the keys are stored, off switches both off and on both on again (the music from its
// start).
TEST_F(SoundApart, TheSoundButtonStillSwitchesBoth) {
  settings().setBool("musicOn", false);
  settings().setBool("effectsOn", true);
  start();
  tapNode("soundButton");
  EXPECT_FALSE(settings().getBool("soundState", true));
  EXPECT_FALSE(settings().getBool("musicOn", true));
  EXPECT_FALSE(settings().getBool("effectsOn", true));
  h.trace.clear();
  tapNode("title");
  EXPECT_EQ(h.trace.count("effect"), 0u);
  h.stepSeconds(2.1);
  tapNode("soundButton");
  EXPECT_TRUE(settings().getBool("musicOn", false));
  EXPECT_TRUE(settings().getBool("effectsOn", false));
  EXPECT_TRUE(h.trace.contains("music", {{"path", "bg.mp3"}, {"loop", true}}));
  EXPECT_EQ(volume(), 1.0f);
  tapNode("title");
  EXPECT_EQ(effectCount("welcome.mp3"), 1u);
}

// The button switched sound off: the panel shows the music off and the effects on (they still
// play). Music on again brings the button back to "on"; both off turn it off.
TEST_F(SoundApart, ThePanelShowsWhatTheSoundButtonDidAndSwitchesEachApart) {
  start();
  tapNode("soundButton");
  tapNode("settingsButton");
  ASSERT_NE(menu->soundSettings(), nullptr);
  EXPECT_TRUE(menu->soundSettings()->isOpen());
  EXPECT_EQ(pictureOf("musicSwitch"), "grownups/settings/switchOff.png");
  EXPECT_EQ(pictureOf("effectsSwitch"), "grownups/settings/switchOn.png");

  h.trace.clear();
  tapNode("musicSwitch");
  EXPECT_TRUE(settings().getBool("musicOn", false));
  EXPECT_TRUE(h.trace.contains("music", {{"path", "bg.mp3"}}));
  EXPECT_EQ(volume(), 1.0f);
  EXPECT_EQ(pictureOf("musicSwitch"), "grownups/settings/switchOn.png");
  EXPECT_EQ(buttonPicture(), "soundOn.png");
  EXPECT_TRUE(settings().getBool("soundState", false));

  tapNode("effectsSwitch");
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 1u) << "the music switch's, not the effects'";
  tapNode("musicSwitch");
  EXPECT_EQ(volume(), 0.0f);
  EXPECT_EQ(buttonPicture(), "soundOff.png");
  EXPECT_FALSE(settings().getBool("soundState", true));

  pressBack();  // the panel's, not the exit menu's
  EXPECT_FALSE(menu->soundSettings()->isOpen());
  EXPECT_FALSE(settings().getBool("exitVisible", false));
}

TEST_F(SoundApart, ThePanelOpensBehindTheGateWhenItIsOn) {
  settings().setBool("parentalGate", true);
  start();
  tapNode("settingsButton");
  EXPECT_EQ(menu->soundSettings(), nullptr);
  for (const auto& key : stagetest::gateKeysOfAWrongAnswer()) tapNode(key);
  h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
  EXPECT_EQ(menu->soundSettings(), nullptr);
  tapNode("settingsButton");
  for (const auto& key : stagetest::gateKeysFor(stagetest::gateAnswer(h->runningScene()))) {
    tapNode(key);
  }
  h.stepSeconds(0.6);  // the gate keeps taps for 0.5 s after closing
  ASSERT_NE(menu->soundSettings(), nullptr);
  EXPECT_TRUE(menu->soundSettings()->isOpen());
  tapNode("settingsCross");
  EXPECT_FALSE(menu->soundSettings()->isOpen());
}

}  // namespace
