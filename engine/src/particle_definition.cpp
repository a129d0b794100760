// Parses particle definitions (JSON objects with the members of ParticleDefinition, all
// optional), strictly: a wrong type, a value out of range or an unknown member is an error.

#include "json_reader.h"
#include "stage/particle_system.h"

namespace stage {

namespace {

// An absent member leaves out as it was, so the defaults of ParticleDefinition stand.
void readNumber(json::Object& o, const char* key, float& out) {
  if (auto* v = o.take(key)) out = json::number(*v, o.pathOf(key));
}

void readAtLeastZero(json::Object& o, const char* key, float& out) {
  if (auto* v = o.take(key)) out = json::numberAtLeast(*v, o.pathOf(key), 0);
}

// Taking a member also marks it as known to finish(). A new field of ParticleDefinition needs its
// own line here, or documents that use it are rejected.
void readDefinition(json::Object& o, ParticleDefinition& d) {
  if (auto* v = o.take("texture")) d.texture = json::string(*v, o.pathOf("texture"));
  if (auto* v = o.take("maxParticles")) {
    d.maxParticles = json::integerIn(*v, o.pathOf("maxParticles"), 0, 100'000);
  }
  readNumber(o, "duration", d.duration);
  // -1 is the one negative value let through: 0 and 2.5 pass, -0.5 fails. ParticleSystem::update
  // sets no time limit when the duration is negative.
  if (d.duration < 0 && d.duration != -1) {
    json::fail(o.pathOf("duration"), "expected -1 (until stopped) or seconds >= 0");
  }
  readAtLeastZero(o, "emissionRate", d.emissionRate);
  readAtLeastZero(o, "life", d.life);
  readAtLeastZero(o, "lifeVariance", d.lifeVariance);
  readNumber(o, "angle", d.angle);
  readAtLeastZero(o, "angleVariance", d.angleVariance);
  // May be negative, which sends particles opposite to the angle.
  readNumber(o, "speed", d.speed);
  readAtLeastZero(o, "speedVariance", d.speedVariance);
  if (auto* v = o.take("gravity")) d.gravity = json::pair(*v, o.pathOf("gravity"));
  if (auto* v = o.take("sourceVariance")) {
    d.sourceVariance = json::pair(*v, o.pathOf("sourceVariance"));
  }
  readAtLeastZero(o, "startSize", d.startSize);
  readAtLeastZero(o, "startSizeVariance", d.startSizeVariance);
  readAtLeastZero(o, "endSize", d.endSize);
  readAtLeastZero(o, "endSizeVariance", d.endSizeVariance);
  readNumber(o, "startSpin", d.startSpin);
  readNumber(o, "endSpin", d.endSpin);
  if (auto* v = o.take("startColor")) d.startColor = json::color4(*v, o.pathOf("startColor"));
  if (auto* v = o.take("endColor")) d.endColor = json::color4(*v, o.pathOf("endColor"));
  if (auto* v = o.take("additive")) d.additive = json::boolean(*v, o.pathOf("additive"));
}

}  // namespace

bool parseParticleDefinition(const std::string& text, ParticleDefinition& out, std::string& error) {
  try {
    const json::Json document = json::parse(text, "definition");
    json::Object o(document, "definition");
    // Filled apart from out, so a failure halfway leaves the caller's definition untouched.
    ParticleDefinition d;
    readDefinition(o, d);
    // Must follow all the reads, since any member not yet taken counts as unknown.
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
