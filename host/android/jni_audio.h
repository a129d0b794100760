#pragma once
// The AudioPort of the phone: music and effects played by the host activity (a MediaPlayer for
// the music, a SoundPool for the effects; docs/phone-build.md), one static method a port call,
// in the order the game makes them:
//   playMusic(String path, boolean loop)   path "" (a missing file): the music stops
//   setMusicVolume(float volume)           0..1
//   int playEffect(String path, boolean loop, float pitch, float pan, float gain)
//   stopAllEffects()
// Paths are resolved files below the asset root. A missing method, or one that throws, plays
// nothing (an effect's id is then 0) and leaves no exception pending.
// Leaves out: decoding and mixing, which are the host's; pausing the players when the app goes
// to the background, which the activity does in its own onPause and onResume.

#include <jni.h>

#include <string>

#include "stage/ports.h"

namespace stage::android {

class JniAudio : public AudioPort {
 public:
  JniAudio(JavaVM* vm, std::string activityClass) : vm_(vm), activity_(std::move(activityClass)) {}
  void playMusic(const std::string& path, bool loop) override;
  void setMusicVolume(float volume) override;
  unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                      float gain) override;
  void stopAllEffects() override;

 private:
  JavaVM* vm_;
  std::string activity_;
};

}  // namespace stage::android
