#pragma once
// The AudioPort through SDL2_mixer:
//   - music: one track at a time, looped or once; volume 0..1 mapped to 0..128;
//   - effects: each on a free mixer channel (more channels are allocated when all are busy,
//     up to 64), with a gain and a stereo pan; ids count up from 1; stop all halts them;
//   - decoded effects are kept per file for the run.
// Leaves out: pitch (SDL2_mixer has none: reported once, played at normal pitch). Without an
// audio device (a headless machine) it reports that once and goes on as a silent recorder; what
// the sound libraries print on stderr meanwhile goes to the log at debug level instead.

#include <map>
#include <string>
#include <vector>

#include "sdl/sdl_reporter.h"
#include "stage/latest_entries.h"
#include "stage/ports.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace stage::sdl {

class SdlAudio : public AudioPort {
 public:
  // Opens the default audio device; see hasDevice().
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void playMusic(const std::string& path, bool loop) override;
  void setMusicVolume(float volume) override;
  unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                      float gain) override;
  void stopAllEffects() override;

  bool hasDevice() const { return open_; }
  Reporter& reporter() { return reporter_; }

  // What was asked for, played or not: of the effects, the latest kKeptEffects (a window run
  // plays thousands a tour and would otherwise hold every name for the whole run).
  struct Record {
    static constexpr std::size_t kKeptEffects = kKeptRecordEntries;
    std::string music;
    bool musicLoop = false;
    float musicVolume = 1.0f;
    std::vector<std::string> effects;
    int stopAllCount = 0;
  };
  const Record& record() const { return record_; }

 private:
  // Opens the device; the warnings to report (none when all is well).
  std::vector<std::string> openDevice();
  Mix_Chunk* chunkFor(const std::string& path);
  int freeChannel(Mix_Chunk* chunk, bool loop);

  Reporter reporter_;
  Record record_;
  bool open_ = false;
  _Mix_Music* music_ = nullptr;
  std::map<std::string, Mix_Chunk*> chunks_;
  int channels_ = 16;
  unsigned nextId_ = 1;
};

}  // namespace stage::sdl
