/*
 * Renders tones and noise sample by sample and adds them to the caller's buffer, so sources that
 * overlap in time mix; the sum is not limited here. Both sources take the same path: the length
 * comes from duration plus release, the buffer grows to fit, and each raw value is scaled by
 * volume and envelope level. Phase, generator and filter state are local to a call, so equal
 * settings always add the same signal.
 */
#include "voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Smooths the step of a naive saw or square around a phase wrap (polyBLEP).
double blep(double phase, double dt) {
  if (phase < dt) {
    double x = phase / dt;
    return x + x - x * x - 1;
  }
  if (phase > 1 - dt) {
    double x = (phase - 1) / dt;
    return x * x + x + x + 1;
  }
  return 0;
}

double oscillator(Wave wave, double phase, double dt, double duty) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 1 - 4 * std::abs(phase - 0.5);
    case Wave::Saw:
      // The correction is -1 at phase 0, so the saw passes through 0 there, midway in its jump
      // from 1 to -1.
      return 2 * phase - 1 - blep(phase, dt);
    case Wave::Square: {
      double value = phase < duty ? 1 : -1;
      // The square rises at phase 0 and falls at duty, hence two corrections of opposite sign. The
      // second shifts the phase so the fall lands on 0: with duty 0.25, phase 0.25 becomes
      // fmod(1.0, 1.0) = 0.
      return value + blep(phase, dt) - blep(std::fmod(phase + 1 - duty, 1.0), dt);
    }
  }
  return 0;
}

std::size_t samplesFor(double seconds) {
  // Negative lengths are raised to 0 before the cast, as converting them to an unsigned type would
  // be undefined.
  return static_cast<std::size_t>(std::max(0.0, std::ceil(seconds * kSampleRate)));
}

void reserve(Samples& out, std::size_t end) {
  if (out.size() < end) out.resize(end, 0.0f);
}

double onePoleCoefficient(double cutoff) { return 1 - std::exp(-kTwoPi * cutoff / kSampleRate); }

}  // namespace

double Envelope::level(double t, double duration) const {
  auto held = [&](double u) {
    if (u < attack) return attack > 0 ? u / attack : 1.0;
    // With decay 0 this branch cannot be reached, so the division is never by zero.
    if (u < attack + decay) return 1 - (1 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < duration) return held(t);
  if (release <= 0 || t >= duration + release) return 0;
  // Release falls from the level reached when the note ends, not from sustain: attack 0.1 and
  // duration 0.05 start it at 0.5.
  return held(duration) * (1 - (t - duration) / release);
}

void addTone(Samples& out, std::size_t start, const Tone& tone) {
  std::size_t count = samplesFor(tone.duration + tone.envelope.release);
  reserve(out, start + count);
  double phase = 0;
  double ratio = tone.freq > 0 ? tone.freqEnd / tone.freq : 1;
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double along = tone.duration > 0 ? std::min(t / tone.duration, 1.0) : 1;
    // Equal times give equal pitch intervals: 440 to 880 is at about 622 Hz halfway.
    double freq = tone.freq * std::pow(ratio, along);
    if (tone.vibratoDepth > 0) {
      freq *= std::pow(2.0, tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t) / 12);
    }
    double dt = freq / kSampleRate;
    double value = oscillator(tone.wave, phase, dt, tone.duty);
    out[start + i] +=
        static_cast<float>(value * tone.volume * tone.envelope.level(t, tone.duration));
    // Phase is accumulated, not computed from t, so a glide or vibrato changes the pitch without a
    // jump in the wave.
    phase = std::fmod(phase + dt, 1.0);
  }
}

void addNoise(Samples& out, std::size_t start, const Noise& noise) {
  std::size_t count = samplesFor(noise.duration + noise.envelope.release);
  reserve(out, start + count);
  // Xorshift never leaves state 0, so a zero seed is replaced.
  std::uint32_t state = noise.seed ? noise.seed : 1;
  double pink[3] = {0, 0, 0}, brown = 0, low = 0, highLow = 0;
  for (std::size_t i = 0; i < count; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    double white = static_cast<double>(state) / 2147483648.0 - 1;
    double value = white;
    if (noise.colour == Noise::Colour::Pink) {
      pink[0] = 0.99765 * pink[0] + white * 0.0990460;
      pink[1] = 0.96300 * pink[1] + white * 0.2965164;
      pink[2] = 0.57000 * pink[2] + white * 1.0526913;
      value = (pink[0] + pink[1] + pink[2] + white * 0.1848) * 0.3;
    } else if (noise.colour == Noise::Colour::Brown) {
      // The factor below 1 pulls the running sum back towards 0, and the clamp bounds it.
      brown = std::clamp(brown + white * 0.04, -1.0, 1.0) * 0.998;
      value = brown * 2.5;
    }
    double t = static_cast<double>(i) / kSampleRate;
    double along = noise.duration > 0 ? std::min(t / noise.duration, 1.0) : 1;
    if (noise.lowpassFrom > 0) {
      low += onePoleCoefficient(noise.lowpassFrom + (noise.lowpassTo - noise.lowpassFrom) * along) *
             (value - low);
      value = low;
    }
    // The high-pass subtracts a low-passed copy of the signal. It runs on the low-pass result, so
    // both together leave a band.
    if (noise.highpassFrom > 0) {
      double cutoff = noise.highpassFrom + (noise.highpassTo - noise.highpassFrom) * along;
      highLow += onePoleCoefficient(cutoff) * (value - highLow);
      value -= highLow;
    }
    out[start + i] +=
        static_cast<float>(value * noise.volume * noise.envelope.level(t, noise.duration));
  }
}

}  // namespace artgen
