#pragma once
// The sound sources of the synthesizer: enveloped tones (band-limited where it matters) and
// filtered noise, added into a growing mono buffer at 44.1 kHz.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

// Attack-decay-sustain-release; the release starts when the note's duration ends.
struct Envelope {
  double attack = 0.005, decay = 0, sustain = 1, release = 0.05;
  double level(double t, double duration) const;
};

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
  Wave wave = Wave::Sine;
  double freq = 440, freqEnd = 440;  // glides exponentially over the duration
  double duration = 0.2, volume = 0.5;
  Envelope envelope;
  double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  double duty = 0.5;
};

// A cutoff of 0 leaves that filter out; from/to sweep linearly over the duration.
struct Noise {
  enum class Colour { White, Pink, Brown } colour = Colour::White;
  double duration = 0.2, volume = 0.5;
  Envelope envelope;
  double lowpassFrom = 0, lowpassTo = 0, highpassFrom = 0, highpassTo = 0;
  std::uint32_t seed = 1;
};

// Add the source into `out` from sample `start` on, growing `out` as needed.
void addTone(Samples& out, std::size_t start, const Tone& tone);
void addNoise(Samples& out, std::size_t start, const Noise& noise);

}  // namespace artgen
