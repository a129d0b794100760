// A particle emitter. Emission and motion run in update() on the stage's time with the
// system's own seeded generator, so runs repeat exactly; draw() only reads the particles.

#include "stage/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "stage/action.h"
#include "stage/draw_list.h"
#include "stage/stage.h"
#include "stage/texture_cache.h"

namespace stage {

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

std::uint8_t lerpChannel(std::uint8_t a, std::uint8_t b, float t) {
  return static_cast<std::uint8_t>(std::clamp(std::round(lerp(a, b, t)), 0.0f, 255.0f));
}

constexpr float kDegrees = static_cast<float>(std::numbers::pi / 180);

}  // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::create(Stage& stage, const std::string& file) {
  auto system = std::make_shared<ParticleSystem>();
  if (!system->init()) return nullptr;
  system->setStage(&stage);
  ParticleDefinition off;
  off.maxParticles = 0;  // what a missing or broken file gives: a system that never emits
  system->setDefinition(off);
  const std::optional<std::string> text = stage.assets().readFile(file);  // records a miss
  if (!text) return system;
  ParticleDefinition def;
  std::string error;
  if (!parseParticleDefinition(*text, def, error)) {
    stage.log().error("particle definition %s: %s", file.c_str(), error.c_str());
    stage.missing().record("file", file);
    return system;
  }
  system->setDefinition(def);
  system->start();
  return system;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(Stage& stage,
                                                       const ParticleDefinition& definition) {
  auto system = std::make_shared<ParticleSystem>();
  if (!system->init()) return nullptr;
  system->setStage(&stage);
  system->setDefinition(definition);
  system->start();
  return system;
}

ParticleSystem::ParticleSystem() { setAnchorPoint({0.5f, 0.5f}); }

void ParticleSystem::setDefinition(const ParticleDefinition& def) {
  def_ = def;
  texture_ = nullptr;
  Stage* stage = findStage();
  if (!def_.texture.empty() && stage) {
    texture_ = stage->textures().get(def_.texture);  // records a missing picture
  }
}

void ParticleSystem::start() {
  emitting_ = def_.maxParticles > 0;
  elapsed_ = 0;
  emitCarry_ = 0;
  active_ = emitting_ || !particles_.empty();
}

void ParticleSystem::stopSystem() {
  emitting_ = false;
  active_ = !particles_.empty();
}

void ParticleSystem::resetSystem() {
  particles_.clear();
  start();
}

float ParticleSystem::spread(float variance) {
  const double unit = static_cast<double>(rng_()) / static_cast<double>(std::mt19937::max());
  return variance * static_cast<float>(unit * 2 - 1);
}

// A new particle at a random point of the source box around the emitter's origin.
void ParticleSystem::emitOne(const Affine& world) {
  Particle p;
  const Vec2 local{spread(def_.sourceVariance.x), spread(def_.sourceVariance.y)};
  p.pos = world.apply(local);
  const float angle = (def_.angle + spread(def_.angleVariance)) * kDegrees;
  const float speed = def_.speed + spread(def_.speedVariance);
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.life = std::max(0.0f, def_.life + spread(def_.lifeVariance));
  p.startSize = std::max(0.0f, def_.startSize + spread(def_.startSizeVariance));
  p.endSize = std::max(0.0f, def_.endSize + spread(def_.endSizeVariance));
  if (p.life > 0) particles_.push_back(p);
}

// Ages and moves the live particles, then emits for the part of dt inside the duration.
void ParticleSystem::update(float dt) {
  Node::update(dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity + def_.gravity * dt;
    p.pos = p.pos + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (emitting_) {
    double emitTime = dt;
    if (def_.duration >= 0) emitTime = std::clamp(def_.duration - elapsed_, 0.0, emitTime);
    elapsed_ += dt;
    emitCarry_ += emitTime * def_.emissionRate;
    const Affine world = nodeToWorldTransform();
    const auto max = static_cast<std::size_t>(std::max(0, def_.maxParticles));
    // The whole particles due this frame, of which those beyond the maximum are dropped; the
    // count is taken at once, as a huge rate would make a loop of one a particle endless.
    const double due = std::floor(emitCarry_ + kTimeTolerance);
    if (due >= 1) {
      emitCarry_ = due < 1e15 ? emitCarry_ - due : 0;
      const std::size_t room = max > particles_.size() ? max - particles_.size() : 0;
      const std::size_t n = due < static_cast<double>(room) ? static_cast<std::size_t>(due) : room;
      for (std::size_t i = 0; i < n; ++i) emitOne(world);
    }
    if (def_.duration >= 0 && elapsed_ >= def_.duration - kTimeTolerance) emitting_ = false;
  }
  active_ = emitting_ || !particles_.empty();
}

// One quad a particle, its size, spin and colour taken along its life.
void ParticleSystem::draw(DrawList& out, const Affine&, Color4 color) const {
  if (!texture_) return;
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const float size = lerp(p.startSize, p.endSize, t);
    if (size <= 0) continue;
    const float spin = lerp(def_.startSpin, def_.endSpin, t) * kDegrees;  // clockwise
    const float c = std::cos(spin), s = std::sin(spin);
    const Affine m{c, -s, s, c, p.pos.x, p.pos.y};
    const Color4 own{lerpChannel(def_.startColor.r, def_.endColor.r, t),
                     lerpChannel(def_.startColor.g, def_.endColor.g, t),
                     lerpChannel(def_.startColor.b, def_.endColor.b, t),
                     lerpChannel(def_.startColor.a, def_.endColor.a, t)};
    const Color4 drawn{mulChannel(own.r, color.r), mulChannel(own.g, color.g),
                       mulChannel(own.b, color.b), mulChannel(own.a, color.a)};
    out.addTextured(texture_, {{-size / 2, -size / 2}, {size, size}}, m, drawn);
    out.quads().back().additive = def_.additive;
  }
}

}  // namespace stage
