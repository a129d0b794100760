#pragma once
// Background music and sound effects by asset name. Every call is traced ("music",
// "music-volume", "effect", "effects-stopped"); a missing file is recorded and plays nothing.

#include <string>

#include "stage/ports.h"

namespace stage {

class Assets;
class MissingLookups;
class Trace;

class Audio {
 public:
  Audio(AudioPort& port, Assets& assets, MissingLookups& missing, Trace& trace)
      : port_(port), assets_(assets), missing_(missing), trace_(trace) {}
  void playBackgroundMusic(const std::string& name, bool loop);
  void setBackgroundMusicVolume(float volume);
  float backgroundMusicVolume() const { return musicVolume_; }
  // Returns the effect id (0 for a missing file).
  unsigned playEffect(const std::string& name, bool loop = false, float pitch = 1.0f,
                      float pan = 0.0f, float gain = 1.0f);
  void stopAllEffects();

 private:
  std::string resolve(const std::string& name);
  AudioPort& port_;
  Assets& assets_;
  MissingLookups& missing_;
  Trace& trace_;
  float musicVolume_ = 1.0f;
};

}  // namespace stage
