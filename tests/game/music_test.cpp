// The sound service on its own: the state it starts from, the music it starts and restarts,
// effects whatever the sound flag says, the sound button shown and hidden, and the frame
// animation's pictures and repeat count.

#include "services/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_names.h"
#include "stage/layer.h"
#include "stage/menu.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/headless_stage.h"
#include "support/temp_dir.h"

namespace {

using stablestyle::Music;

stagetest::HeadlessStageOptions musicOptions() {
  stagetest::HeadlessStageOptions o;
  o.realAssets = true;
  for (const char* dir : stablestyle::app_names::kSearchDirectories) o.searchPaths.push_back(dir);
  return o;
}

std::string pictureOf(const stage::Sprite* sprite) {
  return sprite != nullptr && sprite->texture() != nullptr ? sprite->texture()->name() : "";
}

class SoundService : public ::testing::Test {
 protected:
  SoundService() : h(musicOptions()) {
    auto scene = stage::Scene::create();
    auto created = stage::Layer::create();
    layer = created.get();
    scene->addChild(created);
    h->runWithScene(scene);
  }

  void TearDown() override {
    EXPECT_EQ(h->validate(), "");
    for (const auto& [kind, name] : h->missing().entries()) ADD_FAILURE() << kind << " " << name;
  }

  // A tap on the sound toggle of `music` and one frame.
  void tapButton(Music& music) {
    const stage::Vec2 p = music.soundButton()->parent()->convertToWorldSpace(
        music.soundButton()->boundingBox().center());
    h->touch(stage::TouchPhase::began, 0, p);
    h->touch(stage::TouchPhase::ended, 0, p);
    h.stepFrames(1);
  }

  std::vector<std::string> musicStarted() const {
    std::vector<std::string> out;
    for (const auto& e : h.trace.named("music")) {
      out.push_back(e.text("path") + (e.flag("loop") ? " loop" : " once"));
    }
    return out;
  }

  bool logged(const std::string& text) const { return h.trace.contains("log", {{"text", text}}); }

  stagetest::HeadlessStage h;
  stage::Layer* layer = nullptr;
};

TEST_F(SoundService, StartsFromTheStoredSoundStateOnByDefault) {
  struct Case {
    const char* what;
    int stored;  // -1: absent (first, while the store is empty)
    bool soundOn;
    float volume;
    const char* picture;
  };
  const Case cases[] = {
      {"absent", -1, true, 1.0f, "soundOn.png"},
      {"stored true", 1, true, 1.0f, "soundOn.png"},
      {"stored false", 0, false, 0.0f, "soundOff.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stored >= 0) h->settings().setBool("soundState", c.stored == 1);
    h->audio().setBackgroundMusicVolume(0.5f);
    Music music(h.stage());
    EXPECT_EQ(music.isSoundOn(), c.soundOn);
    EXPECT_FLOAT_EQ(h.rec.audio->musicVolume, c.volume);

    music.addSoundButton(870, 570, layer);
    stage::MenuItemImage* item = music.soundButton();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(pictureOf(item->normalImage()), c.picture);
    EXPECT_EQ(pictureOf(item->selectedImage()), c.picture);
    EXPECT_EQ(item->position(), (stage::Vec2{870, 570}));
    EXPECT_EQ(item->parent()->parent(), layer);
    EXPECT_EQ(item->parent()->position(), (stage::Vec2{0, 0}));
    EXPECT_EQ(item->parent()->localZOrder(), 1);
    item->parent()->removeFromParent();
  }
}

// Sound back on restarts "bg.mp3" from its beginning, whatever track a screen started since;
// two quick taps (the second during the first one's bounce) each store their state at once.
TEST_F(SoundService, SoundOffThenOnRestartsTheBackgroundMusic) {
  Music music(h.stage());
  music.addSoundButton(870, 570, layer);
  music.playbackGroundMusic("sounds/selection.mp3");
  const int starts = h.rec.audio->musicStarts;

  h.trace.clear();
  tapButton(music);
  EXPECT_TRUE(h.trace.contains("store", {{"key", "soundState"}, {"value", false}}));
  EXPECT_FLOAT_EQ(h.rec.audio->musicVolume, 0.0f);
  EXPECT_EQ(h.rec.audio->musicStarts, starts) << "the music keeps running silently";
  EXPECT_EQ(pictureOf(music.soundButton()->normalImage()), "soundOff.png");

  tapButton(music);
  EXPECT_TRUE(h.trace.contains("store", {{"key", "soundState"}, {"value", true}}));
  EXPECT_FLOAT_EQ(h.rec.audio->musicVolume, 1.0f);
  EXPECT_EQ(h.rec.audio->musicStarts, starts + 1);
  EXPECT_EQ(musicStarted(), std::vector<std::string>{"bg.mp3 loop"});
  EXPECT_EQ(pictureOf(music.soundButton()->normalImage()), "soundOn.png");
  EXPECT_EQ(pictureOf(music.soundButton()->selectedImage()), "soundOn.png");
  EXPECT_TRUE(logged("sound off call"));
  EXPECT_TRUE(logged("sound on call"));

  // Another item's tap reaches the callback but toggles nothing.
  auto other = stage::MenuItemImage::create(h.stage(), "soundOn.png", "soundOn.png", {});
  music.menuSoundCallback(other.get());
  EXPECT_TRUE(music.isSoundOn());
}

TEST_F(SoundService, WithSoundOffMusicStaysSilentButEffectsPlay) {
  struct Case {
    bool soundOn;
    const char* log;
    std::vector<std::string> music;
  };
  const Case cases[] = {
      {true, "sound is on?? 1", {"bg.mp3 loop"}},
      {false, "sound is on?? 0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soundOn);
    h->settings().setBool("soundState", c.soundOn);
    h.trace.clear();
    h.rec.audio->effects.clear();
    Music music(h.stage());
    music.playbackGroundMusic("bg.mp3");
    EXPECT_EQ(musicStarted(), c.music);
    EXPECT_TRUE(logged(c.log));

    const unsigned id = music.playEffect("sounds/selection.mp3", true);
    ASSERT_EQ(h.rec.audio->effects.size(), 1u);
    const auto& played = h.rec.audio->effects.front();
    EXPECT_EQ(played.id, id);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(played.loop);
    EXPECT_EQ(played.pitch, 1.0f);
    EXPECT_EQ(played.pan, 0.0f);
    EXPECT_EQ(played.gain, 1.0f);
  }
}

// Hidden, the toggle neither shows nor answers a tap; without a button the calls touch nothing.
TEST_F(SoundService, ShowsAndHidesTheButtonWhenThereIsOne) {
  Music without(h.stage());
  without.hideSoundBtn();
  without.showSoundBtn();
  EXPECT_TRUE(layer->children().empty());

  Music music(h.stage());
  music.addSoundButton(870, 570, layer);
  auto* menu = dynamic_cast<stage::Menu*>(music.soundButton()->parent());
  ASSERT_NE(menu, nullptr);
  music.hideSoundBtn();
  EXPECT_FALSE(menu->isVisible());
  EXPECT_FALSE(menu->isEnabled());
  tapButton(music);
  EXPECT_TRUE(music.isSoundOn());
  EXPECT_FALSE(h->settings().has("soundState"));

  music.showSoundBtn();
  EXPECT_TRUE(menu->isVisible());
  EXPECT_TRUE(menu->isEnabled());
  tapButton(music);
  EXPECT_FALSE(music.isSoundOn());

  without.toggleSound();  // its own copy of the flag (on) switches; no button to bounce
  EXPECT_FALSE(without.isSoundOn());
}

// A frame animation on pictures of its own: which numbers it shows, in which order and how
// many times.
class FrameAnimation : public SoundService {
 protected:
  FrameAnimation() {
    // A PNG header is all a picture needs here: its size.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8) +
                            std::string("\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 13);
    for (int n = 0; n <= 4; ++n)
      stagetest::writeFile(frames.file("f" + std::to_string(n) + ".png"), png);
    h->assets().addSearchPath(frames.path());
    auto created = stage::Sprite::create(h.stage(), "f0.png");
    sprite = created.get();
    layer->addChild(created);
  }

  // The pictures the sprite shows, one entry per change, over `frameCount` frames.
  std::vector<std::string> shown(int frameCount) {
    std::vector<std::string> out;
    for (int i = 0; i < frameCount; ++i) {
      h.stepFrames(1);
      const std::string now = pictureOf(sprite);
      if (out.empty() || out.back() != now) out.push_back(now);
    }
    return out;
  }

  stagetest::TempDir frames;
  stage::Sprite* sprite = nullptr;
};

TEST_F(FrameAnimation, ShowsOneToCountLessOneOrBackToZero) {
  struct Case {
    bool reverse;
    int repeats;
    std::vector<std::string> pictures;
  };
  const Case cases[] = {
      {false, 2, {"f1.png", "f2.png", "f3.png", "f1.png", "f2.png", "f3.png"}},
      {true, 1, {"f3.png", "f2.png", "f1.png", "f0.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reverse);
    sprite->stopAllActions();
    Music music(h.stage());
    music.playAnimation(sprite, 4, "f", 0.1f, c.repeats, c.reverse);
    const int frames = static_cast<int>(c.pictures.size()) * 3;  // 0.1 s a picture
    EXPECT_EQ(shown(frames - 1), c.pictures);
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    EXPECT_EQ(shown(10), std::vector<std::string>{c.pictures.back()}) << "then it stops";
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
  }
}

// Repeats -1, taken as unsigned, flutters on for as long as anyone watches.
TEST_F(FrameAnimation, MinusOneRepeatsNeverEnds) {
  Music music(h.stage());
  music.playAnimation(sprite, 3, "f", 0.1f, -1, false);
  h.stepSeconds(60.0);
  EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
  std::vector<std::string> seen = shown(6);
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"f1.png", "f2.png"}));
}

}  // namespace
