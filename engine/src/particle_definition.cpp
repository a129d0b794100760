// Parses particle definitions (JSON objects with the members of ParticleDefinition, all
// optional), strictly: a wrong type, a value out of range or an unknown member is an error.

#include "json_reader.h"
#include "stage/particle_system.h"

namespace stage {

namespace {

constexpr float kLarge = 1e9f;

void readNumber(json::Object& o, const char* key, float& out, float lo, float hi) {
  if (auto* v = o.take(key)) out = json::numberIn(*v, o.pathOf(key), lo, hi);
}

void readDefinition(json::Object& o, ParticleDefinition& d) {
  if (auto* v = o.take("texture")) d.texture = json::string(*v, o.pathOf("texture"));
  if (auto* v = o.take("maxParticles")) {
    d.maxParticles = json::integerIn(*v, o.pathOf("maxParticles"), 0, 100'000);
  }
  readNumber(o, "duration", d.duration, -1, kLarge);
  if (d.duration < 0 && d.duration != -1) {
    json::fail(o.pathOf("duration"), "expected -1 (until stopped) or seconds >= 0");
  }
  readNumber(o, "emissionRate", d.emissionRate, 0, kLarge);
  readNumber(o, "life", d.life, 0, kLarge);
  readNumber(o, "lifeVariance", d.lifeVariance, 0, kLarge);
  readNumber(o, "angle", d.angle, -kLarge, kLarge);
  readNumber(o, "angleVariance", d.angleVariance, 0, kLarge);
  readNumber(o, "speed", d.speed, -kLarge, kLarge);
  readNumber(o, "speedVariance", d.speedVariance, 0, kLarge);
  if (auto* v = o.take("gravity")) d.gravity = json::pair(*v, o.pathOf("gravity"));
  if (auto* v = o.take("sourceVariance")) {
    d.sourceVariance = json::pair(*v, o.pathOf("sourceVariance"));
  }
  readNumber(o, "startSize", d.startSize, 0, kLarge);
  readNumber(o, "startSizeVariance", d.startSizeVariance, 0, kLarge);
  readNumber(o, "endSize", d.endSize, 0, kLarge);
  readNumber(o, "endSizeVariance", d.endSizeVariance, 0, kLarge);
  readNumber(o, "startSpin", d.startSpin, -kLarge, kLarge);
  readNumber(o, "endSpin", d.endSpin, -kLarge, kLarge);
  if (auto* v = o.take("startColor")) d.startColor = json::color4(*v, o.pathOf("startColor"));
  if (auto* v = o.take("endColor")) d.endColor = json::color4(*v, o.pathOf("endColor"));
  if (auto* v = o.take("additive")) d.additive = json::boolean(*v, o.pathOf("additive"));
}

}  // namespace

bool parseParticleDefinition(const std::string& text, ParticleDefinition& out, std::string& error) {
  try {
    const json::Json document = json::parse(text, "definition");
    json::Object o(document, "definition");
    ParticleDefinition d;
    readDefinition(o, d);
    o.finish();
    out = d;
    error.clear();
    return true;
  } catch (const json::FormatError& e) {
    error = e.what();
  }
  return false;
}

}  // namespace stage
