// SdlAudio: SDL2_mixer music and effects, or a silent recorder without a device.

#include "sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "sdl/stderr_capture.h"

namespace stage::sdl {
namespace {

constexpr int kMaxChannels = 64;

// Clamping comes first because SDL_mixer takes a negative volume as a query and sets nothing. With
// MIX_MAX_VOLUME at 128, 0.5 gives 64 and 1.5 gives 128.
int mixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio() {
  // The sound libraries SDL tries (ALSA above all) print their own complaints on stderr when
  // there is no device; they go to the log at debug level, the one warning says what it means.
  StderrCapture capture;
  const std::vector<std::string> problems = openDevice();
  for (const std::string& line : capture.finish()) {
    reporter_.report(LogLevel::debug, "audio: " + line);
  }
  for (const std::string& problem : problems) reporter_.report(LogLevel::warning, problem);
}

std::vector<std::string> SdlAudio::openDevice() {
  const std::string silent = "); sounds are recorded, not played";
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return {std::string("audio: no audio device (") + SDL_GetError() + silent};
  }
  std::vector<std::string> problems;
  // Lacking MP3 support is only a warning: the device is still opened, and other formats can play.
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
    problems.push_back(std::string("audio: no MP3 decoder: ") + Mix_GetError());
  }
  // A failure here undoes both earlier initialisations at once, since `open_` stays false and the
  // destructor then returns early.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    problems.push_back(std::string("audio: no audio device (") + Mix_GetError() + silent);
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return problems;
  }
  Mix_AllocateChannels(channels_);
  open_ = true;
  return problems;
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  // Playback stops before the music and chunks it reads are freed, and those are freed while the
  // mixer is still open.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [path, chunk] : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
  record_.music = path;
  record_.musicLoop = loop;
  if (!open_) return;
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  // Cleared at once, so that an empty path (which just stops the music) or a failed load leaves no
  // freed pointer for the next call or the destructor.
  music_ = nullptr;
  if (path.empty()) return;
  music_ = Mix_LoadMUS(path.c_str());
  if (!music_) {
    reporter_.reportOnce("music:" + path, LogLevel::warning,
                         "audio: cannot play " + path + ": " + Mix_GetError());
    return;
  }
  // The recorded volume is applied here, so one set before any track was loaded, or between
  // tracks, still counts.
  Mix_VolumeMusic(mixerVolume(record_.musicVolume));
  Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudio::setMusicVolume(float volume) {
  record_.musicVolume = volume;
  if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

unsigned SdlAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                              float gain) {
  if (path.empty()) return 0;
  appendKeepingLatest(record_.effects, path, Record::kKeptEffects);
  // The id is taken before anything can fail, so the numbering is the same without a device, with
  // an unreadable file or with no free channel.
  const unsigned id = nextId_++;
  if (!open_) return id;
  if (pitch != 1.0f) {
    reporter_.reportOnce("pitch", LogLevel::info,
                         "audio: effect pitch is not supported; effects play at normal pitch");
  }
  Mix_Chunk* chunk = chunkFor(path);
  if (!chunk) return id;
  const int channel = freeChannel(chunk, loop);
  if (channel < 0) {
    reporter_.reportOnce("channels", LogLevel::warning,
                         "audio: every mixer channel is busy; effects are dropped");
    return id;
  }
  // The effect is already playing on this channel, which keeps the volume of its previous effect
  // until it is set again.
  Mix_Volume(channel, mixerVolume(gain));
  const float p = std::clamp(pan, -1.0f, 1.0f);
  // The side panned towards stays at 255 and the other fades: a pan of 0.5 gives left 128 and
  // right 255, the centre 255 on both.
  const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
  const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
  Mix_SetPanning(channel, left, right);
  return id;
}

void SdlAudio::stopAllEffects() {
  ++record_.stopAllCount;
  if (open_) Mix_HaltChannel(-1);
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    reporter_.report(LogLevel::warning, "audio: cannot play " + path + ": " + Mix_GetError());
  }
  // A failed load is stored as null too, so the file is neither tried nor reported again.
  chunks_[path] = chunk;
  return chunk;
}

int SdlAudio::freeChannel(Mix_Chunk* chunk, bool loop) {
  for (;;) {
    // Starts the chunk as well as choosing its channel. On failure the channels double, 16 to 32
    // to 64, and it tries again; at 64 the negative result goes to the caller.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0 || channels_ >= kMaxChannels) return channel;
    channels_ = std::min(kMaxChannels, channels_ * 2);
    Mix_AllocateChannels(channels_);
  }
}

}  // namespace stage::sdl
