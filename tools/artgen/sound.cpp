/*
 * Renders the layers of a sound entry into one sample buffer and finishes the mix. `synthesize`
 * calls `renderLayer` for each layer, which places the repeats in time, and `renderOnce` turns one
 * repeat into tones or noise. The mix is then cut, wrapped or padded to the wanted length, and
 * last come gain and limiting, which must see the complete sum.
 */
#include "sound.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>

#include "notes.h"

namespace artgen {
namespace {

// Members that every layer type accepts; each branch of `renderOnce` adds its own list to them.
constexpr std::initializer_list<const char*> kLayerCommon = {"type",     "at",     "volume",
                                                             "envelope", "repeat", "every"};

// Members that are not given keep the defaults of `Envelope`.
Envelope readEnvelope(const Json& layer, const Scope& scope) {
  Envelope env;
  auto it = layer.find("envelope");
  if (it == layer.end()) return env;
  checkMembers(*it, {"attack", "decay", "sustain", "release"}, "envelope");
  env.attack = number(*it, "attack", env.attack, scope);
  env.decay = number(*it, "decay", env.decay, scope);
  env.sustain = number(*it, "sustain", env.sustain, scope);
  env.release = number(*it, "release", env.release, scope);
  return env;
}

double frequency(const Json& value, const Scope& scope) {
  // A string starting with a capital A to G is taken as a note name, so an expression for a
  // frequency cannot begin with a variable spelled that way.
  if (value.is_string() && !value.get<std::string>().empty() &&
      value.get<std::string>()[0] >= 'A' && value.get<std::string>()[0] <= 'G') {
    return noteFrequency(value.get<std::string>());
  }
  return number(value, scope);
}

Wave readWave(const Json& layer) {
  std::string wave = layer.value("wave", "sine");
  if (wave == "sine") return Wave::Sine;
  if (wave == "triangle") return Wave::Triangle;
  if (wave == "square") return Wave::Square;
  if (wave == "saw") return Wave::Saw;
  throw std::runtime_error("wave must be sine, triangle, square or saw");
}

// Wave, duty and vibrato, shared by tone and notes layers.
Tone readVoice(const Json& layer, const Scope& scope) {
  Tone tone;
  tone.wave = readWave(layer);
  tone.duty = number(layer, "duty", 0.5, scope);
  tone.volume = number(layer, "volume", 0.5, scope);
  tone.envelope = readEnvelope(layer, scope);
  if (auto it = layer.find("vibrato"); it != layer.end()) {
    auto [rate, depth] = point(*it, scope);
    tone.vibratoRate = rate;
    tone.vibratoDepth = depth;
  }
  return tone;
}

// A pair is a start and an end value, a single number holds for the whole duration, and a missing
// member gives 0 for both.
std::pair<double, double> sweep(const Json& layer, const char* key, const Scope& scope) {
  auto it = layer.find(key);
  if (it == layer.end()) return {0, 0};
  if (it->is_array()) return point(*it, scope);
  double value = number(*it, scope);
  return {value, value};
}

// Rounds to the nearest sample; a negative time becomes sample 0, as a negative value cannot be
// converted to an unsigned index.
std::size_t sampleAt(double seconds) {
  return static_cast<std::size_t>(std::max(0.0, std::round(seconds * kSampleRate)));
}

// Renders one repeat of a layer starting at `start` seconds; returns its length in seconds.
double renderOnce(Samples& out, const Json& layer, const std::string& type, double start,
                  const Scope& scope) {
  if (type == "tone") {
    checkMembers(layer, kLayerCommon, {"wave", "freq", "freqEnd", "duration", "vibrato", "duty"},
                 "tone");
    Tone tone = readVoice(layer, scope);
    if (!layer.contains("freq")) throw std::runtime_error("tone needs \"freq\"");
    tone.freq = frequency(layer["freq"], scope);
    // Without "freqEnd" the pitch stays constant.
    tone.freqEnd = layer.contains("freqEnd") ? frequency(layer["freqEnd"], scope) : tone.freq;
    tone.duration = required(layer, "duration", scope);
    addTone(out, sampleAt(start), tone);
    // The release is included, so repeats without "every" start after the tail has ended.
    return tone.duration + tone.envelope.release;
  }
  if (type == "noise") {
    checkMembers(layer, kLayerCommon, {"color", "duration", "lowpass", "highpass", "seed"},
                 "noise");
    Noise noise;
    std::string colour = layer.value("color", "white");
    if (colour == "pink") {
      noise.colour = Noise::Colour::Pink;
    } else if (colour == "brown") {
      noise.colour = Noise::Colour::Brown;
    } else if (colour != "white") {
      throw std::runtime_error("noise color must be white, pink or brown");
    }
    noise.duration = required(layer, "duration", scope);
    noise.volume = number(layer, "volume", 0.5, scope);
    noise.envelope = readEnvelope(layer, scope);
    std::tie(noise.lowpassFrom, noise.lowpassTo) = sweep(layer, "lowpass", scope);
    std::tie(noise.highpassFrom, noise.highpassTo) = sweep(layer, "highpass", scope);
    noise.seed = static_cast<std::uint32_t>(number(layer, "seed", 1, scope));
    addNoise(out, sampleAt(start), noise);
    return noise.duration + noise.envelope.release;
  }
  if (type == "notes") {
    checkMembers(layer, kLayerCommon, {"wave", "tempo", "notes", "legato", "vibrato", "duty"},
                 "notes");
    Tone voice = readVoice(layer, scope);
    // Seconds per beat: tempo 120 gives 0.5.
    double beat = 60.0 / number(layer, "tempo", 120, scope);
    double legato = number(layer, "legato", 0.9, scope);
    double end = 0;
    for (const NoteEvent& event : parseNotes(layer.value("notes", ""))) {
      // Relative to the start of the layer and without legato or release, so that repeats stay on
      // the beat. At tempo 120, a last event at beat 3 lasting 1 beat gives 2 seconds.
      end = (event.beat + event.beats) * beat;
      for (double freq : event.frequencies) {
        Tone tone = voice;
        tone.freq = tone.freqEnd = freq;
        // Legato shortens only the sounding part: with 0.9, a one-beat note at tempo 120 sounds
        // for 0.45 seconds and the next still starts at 0.5.
        tone.duration = event.beats * beat * legato;
        // Keeps chords from growing much louder than single notes: with four notes, each gets half
        // the voice's volume.
        tone.volume = voice.volume / std::sqrt(static_cast<double>(event.frequencies.size()));
        addTone(out, sampleAt(start + event.beat * beat), tone);
      }
    }
    return end;
  }
  throw std::runtime_error("layer type must be tone, noise or notes");
}

void renderLayer(Samples& out, const Json& layer, const Scope& scope) {
  if (!layer.is_object()) throw std::runtime_error("a layer must be an object");
  std::string type = layer.value("type", "");
  double at = number(layer, "at", 0, scope);
  int repeat = static_cast<int>(number(layer, "repeat", 1, scope));
  // The first pass is rendered in any case, since its length is the default spacing; a repeat of 0
  // therefore still plays once.
  double length = renderOnce(out, layer, type, at, scope);
  double every = number(layer, "every", length, scope);
  // `repeat` counts the first pass too: at 0.5, every 0.25 and repeat 3 give starts at 0.5, 0.75
  // and 1.0.
  for (int r = 1; r < repeat; ++r) renderOnce(out, layer, type, at + r * every, scope);
}

// Samples up to the knee pass unchanged; louder ones bend smoothly towards 1 and do not exceed it.
// The slope is 1 on both sides of the knee, so there is no audible corner. An input of 1.0 gives
// about 0.964.
float softLimit(float x) {
  constexpr float knee = 0.85f;
  float magnitude = std::abs(x);
  if (magnitude <= knee) return x;
  float limited = knee + (1 - knee) * std::tanh((magnitude - knee) / (1 - knee));
  return x < 0 ? -limited : limited;
}

// A cut tail ends in 5 ms instead of a click.
void fadeOut(Samples& out) {
  std::size_t fade = std::min<std::size_t>(out.size(), kSampleRate / 200);
  for (std::size_t i = 0; i < fade; ++i) {
    // Runs backwards from the end: the last sample becomes 0 and earlier ones are reduced less and
    // less.
    out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
}

}  // namespace

Samples synthesize(const Json& entry, const Scope& scope) {
  checkMembers(entry, {"name", "frames", "var", "length", "loop", "gain", "layers"}, "sound");
  const Json& layers = entry.value("layers", Json::array());
  if (!layers.is_array() || layers.empty()) throw std::runtime_error("a sound needs \"layers\"");
  Samples mix;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    try {
      renderLayer(mix, layers[i], scope);
    } catch (const std::exception& e) {
      throw std::runtime_error("layer " + std::to_string(i) + ": " + e.what());
    }
  }
  // Without "length" the sound lasts as long as its layers; a length beyond the mix leaves silence
  // at the end.
  std::size_t length =
      entry.contains("length") ? sampleAt(number(entry["length"], scope)) : mix.size();
  if (length == 0) throw std::runtime_error("the sound is empty");
  Samples out(length, 0.0f);
  bool loop = entry.value("loop", false);
  for (std::size_t i = 0; i < mix.size(); ++i) {
    if (i < length) {
      out[i] += mix[i];
    } else if (loop) {
      // The tail of a loop is added to its beginning, so it rings on across the seam: with length
      // 100, sample 130 lands on 30.
      out[i % length] += mix[i];
    }
  }
  // A loop needs no fade, as its tail has been wrapped and not cut.
  if (!loop && mix.size() > length) fadeOut(out);
  float gain = static_cast<float>(number(entry, "gain", 1, scope));
  // Gain comes before the limiter, so a high gain is bent towards full scale instead of being
  // clipped.
  for (float& s : out) s = softLimit(s * gain);
  return out;
}

}  // namespace artgen
