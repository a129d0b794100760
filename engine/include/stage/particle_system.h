#pragma once
// A particle emitter from a definition file (JSON, see docs/scene-format.md). Emission runs on
// the stage's time in update(); drawing only reads the particles.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "stage/color.h"
#include "stage/node.h"

namespace stage {

class Texture;

struct ParticleDefinition {
  std::string texture;  // picture of one particle
  int maxParticles = 50;
  float duration = -1;      // seconds of emission; -1 emits until stopped
  float emissionRate = 10;  // particles a second
  float life = 1, lifeVariance = 0;
  float angle = 90, angleVariance = 360;  // degrees, counter-clockwise from +x
  float speed = 100, speedVariance = 0;
  Vec2 gravity;
  Vec2 sourceVariance;  // half extent of the emitting box
  float startSize = 16, startSizeVariance = 0, endSize = 8, endSizeVariance = 0;
  float startSpin = 0, endSpin = 0;
  Color4 startColor{255, 255, 255, 255}, endColor{255, 255, 255, 0};
  bool additive = true;
};

// Parses a definition; returns false with `error` set on a malformed document.
bool parseParticleDefinition(const std::string& text, ParticleDefinition& out, std::string& error);

class ParticleSystem : public Node {
 public:
  // A system of `stage` from a definition file of its assets. Missing or malformed files give
  // an inactive system with no particles (recorded as missing).
  static std::shared_ptr<ParticleSystem> create(Stage& stage, const std::string& file);
  // A system of `stage` from a definition in memory.
  static std::shared_ptr<ParticleSystem> create(Stage& stage, const ParticleDefinition& definition);
  ParticleSystem();

  void start();        // (re)starts emission, keeping live particles
  void stopSystem();   // stops emission; live particles fade out
  void resetSystem();  // restart: clears particles and starts emitting anew
  // Emitting, or particles still alive.
  bool isActive() const { return active_; }
  bool isEmitting() const { return emitting_; }
  std::size_t particleCount() const { return particles_.size(); }
  const ParticleDefinition& definition() const { return def_; }
  // The particle picture comes from the texture cache of the system's stage (findStage).
  void setDefinition(const ParticleDefinition& def);

  void update(float dt) override;
  void draw(DrawList& out, const Affine& world, Color4 color) const override;

 private:
  // Particles live in design space: once emitted they move free of the emitter.
  struct Particle {
    Vec2 pos, velocity;
    float life = 0, age = 0, startSize = 0, endSize = 0;
  };
  void emitOne(const Affine& world);
  float spread(float variance);  // uniform in -variance..variance
  ParticleDefinition def_;
  std::shared_ptr<const Texture> texture_;
  std::vector<Particle> particles_;
  bool active_ = false;  // emitting, or particles still alive
  bool emitting_ = false;
  double elapsed_ = 0, emitCarry_ = 0;
  std::mt19937 rng_{12345};
};

}  // namespace stage
