// Music and effects by asset name; every call traced with the name it was given. A missing
// file is recorded and plays nothing.

#include "stage/audio.h"

#include <algorithm>

#include "json_number.h"
#include "stage/assets.h"
#include "stage/missing.h"
#include "stage/trace.h"

namespace stage {

std::string Audio::resolve(const std::string& name) {
  if (auto path = assets_.resolve(name)) return *path;
  missing_.record("file", name);
  return {};
}

void Audio::playBackgroundMusic(const std::string& name, bool loop) {
  port_.playMusic(resolve(name), loop);
  trace_.emit("music", {{"path", name}, {"loop", loop}});
}

void Audio::setBackgroundMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  port_.setMusicVolume(musicVolume_);
  trace_.emit("music-volume", {{"volume", jsonNumber(musicVolume_)}});
}

unsigned Audio::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
  const std::string path = resolve(name);
  const unsigned id = path.empty() ? 0 : port_.playEffect(path, loop, pitch, pan, gain);
  trace_.emit("effect", {{"path", name}, {"loop", loop}});
  return id;
}

void Audio::stopAllEffects() {
  port_.stopAllEffects();
  trace_.emit("effects-stopped");
}

}  // namespace stage
