// The recording twins of the audio port and the log sink: they write down every call.
// Leaves out: sound output; the log goes to stderr only when `echo` is set; effects beyond
// the last few thousand (RecordingAudio::kKeptEffects) are forgotten.

#include <cstdio>

#include "headless/headless_platform.h"
#include "stage/latest_entries.h"
#include "stage/log.h"

namespace stage::headless {

void RecordingAudio::playMusic(const std::string& path, bool loop) {
  music = path;
  musicLoop = loop;
  ++musicStarts;
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                    float gain) {
  appendKeepingLatest(effects, Effect{++effectsPlayed, path, loop, pitch, pan, gain}, kKeptEffects);
  return effectsPlayed;
}

void RecordingLogSink::write(LogLevel level, const std::string& text) {
  lines.emplace_back(level, text);
  if (echo) std::fprintf(stderr, "[%s] %s\n", logLevelName(level), text.c_str());
}

}  // namespace stage::headless
