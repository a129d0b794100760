// Particle systems on virtual time: emission counts from rate, cap, duration and life; stop and
// reset; free particles; one quad a particle; the same run twice; missing and broken
// definitions; and the definition parser's errors.

#include <gtest/gtest.h>

#include <functional>

#include "stage/draw_list.h"
#include "stage/particle_system.h"
#include "stage/scene.h"
#include "stage/texture.h"
#include "support/headless_stage.h"

namespace {

using stage::ParticleDefinition;
using stage::ParticleSystem;
using stagetest::HeadlessStage;
using Misses = std::vector<std::pair<std::string, std::string>>;

// One picture, no spread, long lives, 30 particles a second: tests change what they look at.
ParticleDefinition plain() {
  ParticleDefinition d;
  d.texture = "pictures/size-37x23.png";
  d.maxParticles = 1000;
  // A frame lasts 1/30 of a second, so this rate gives exactly one particle a frame and counts can
  // be read as frames.
  d.emissionRate = 30;
  // Longer than the longest run here, 2 seconds, so a count falls only where a test shortens the
  // life.
  d.life = 10;
  d.angleVariance = 0;
  // With no speed, particles stay where they were emitted unless a test sets them moving.
  d.speed = 0;
  return d;
}

// A system on a running scene.
struct Emitter {
  Emitter(HeadlessStage& h, const ParticleDefinition& d)
      : system(ParticleSystem::create(h.stage(), d)) {
    scene->addChild(system);
    // The system joins the scene before the scene starts, so it counts from the first frame that
    // is stepped.
    h->runWithScene(scene);
  }
  // Members are initialised in the order they are declared, so both scene and system exist when
  // the constructor's body links them.
  std::shared_ptr<stage::Scene> scene = stage::Scene::create();
  std::shared_ptr<ParticleSystem> system;
};

TEST(Particles, EmissionCountsOverStageTime) {
  struct Row {
    const char* name;
    std::function<void(ParticleDefinition&)> change;
    double seconds;
    std::size_t count;
    bool emitting, active;
  };
  // The counts follow from 30 frames a second. At 45 a second, each frame owes 1.5, so 30 frames
  // give 45, where dropping the halves would give 30. A life of 0.51 seconds is 15.3 frames, so
  // particles aged 0 to 15 frames are alive, which makes 16. A duration of 0.2 seconds emits 6,
  // all dead well before the run ends.
  const Row rows[] = {
      {"one a frame", [](ParticleDefinition&) {}, 1, 30, true, true},
      {"a half carried to the next frame", [](ParticleDefinition& d) { d.emissionRate = 45; }, 1,
       45, true, true},
      {"capped", [](ParticleDefinition& d) { d.maxParticles = 20; }, 1, 20, true, true},
      {"capped at the largest rate a file may give",
       [](ParticleDefinition& d) {
         d.maxParticles = 20;
         // This rate owes about 3e28 particles a frame, more than a 64-bit integer holds, so the
         // limit has to apply before the amount is turned into a whole number.
         d.emissionRate = 1e30f;
       },
       1, 20, true, true},
      {"duration ends emission", [](ParticleDefinition& d) { d.duration = 0.5f; }, 1, 15, false,
       true},
      {"lives end", [](ParticleDefinition& d) { d.life = 0.51f; }, 2, 16, true, true},
      {"inactive once the last one died",
       [](ParticleDefinition& d) {
         d.duration = 0.2f;
         d.life = 0.3f;
       },
       1, 0, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new stage for each row starts the clock at zero, so no row depends on the one before.
    HeadlessStage h;
    ParticleDefinition d = plain();
    r.change(d);
    Emitter e(h, d);
    // Checked before any frame has run: a system with no particles yet is active while it can
    // still emit.
    EXPECT_TRUE(e.system->isActive());
    h.stepSeconds(r.seconds);
    EXPECT_EQ(e.system->particleCount(), r.count);
    EXPECT_EQ(e.system->isEmitting(), r.emitting);
    EXPECT_EQ(e.system->isActive(), r.active);
  }
}

TEST(Particles, StopLetsTheLiveOnesFinishAndResetStartsAfresh) {
  HeadlessStage h;
  ParticleDefinition d = plain();
  d.life = 1;
  Emitter e(h, d);
  h.stepSeconds(0.5);
  e.system->stopSystem();
  h.stepSeconds(0.5);
  // The oldest of the 15 was emitted in frame 1 and is 29 frames old at frame 30, just short of
  // its one-second life, so none has died yet.
  EXPECT_EQ(e.system->particleCount(), 15u);
  EXPECT_TRUE(e.system->isActive());
  h.stepSeconds(0.5);
  // The youngest came in frame 15 and reaches 30 frames, its whole life, at frame 45.
  EXPECT_EQ(e.system->particleCount(), 0u);
  EXPECT_FALSE(e.system->isActive());

  e.system->start();
  h.stepSeconds(0.5);
  EXPECT_EQ(e.system->particleCount(), 15u);
  e.system->resetSystem();
  // Unlike a stop, a reset drops the live particles at once. Emission then goes on from nothing:
  // 0.2 seconds give 6.
  EXPECT_EQ(e.system->particleCount(), 0u);
  h.stepSeconds(0.2);
  EXPECT_EQ(e.system->particleCount(), 6u);
}

// Corners 0 and 2 of a particle's quad.
stage::Vec2 centre(const stage::DrawQuad& q) {
  // These two corners lie opposite each other, so their midpoint is the centre even if the quad is
  // rotated.
  return {(q.corners[0].x + q.corners[2].x) / 2, (q.corners[0].y + q.corners[2].y) / 2};
}

// One particle at 60 points a second along +x, emitted at the emitter's place, then moving
// on its own when the emitter moves.
TEST(Particles, MoveFreeOfTheEmitterOnceEmitted) {
  HeadlessStage h;
  ParticleDefinition d = plain();
  // The cap keeps the first particle as the only one, although the rate would add another in each
  // frame.
  d.maxParticles = 1;
  d.speed = 60;
  d.angle = 0;
  Emitter e(h, d);
  e.system->setPosition(100, 200);
  h.stepFrames(30);  // emitted in frame 1, moved in 29 frames
  e.system->setPosition(500, 500);
  // This is the thirtieth move, at 60 / 30 = 2 points each, so x is 100 + 60 = 160. A particle
  // tied to its emitter would be near (560, 500) instead.
  h.stepFrames(1);
  stage::DrawList list;
  e.system->draw(list, stage::Affine::identity(), {255, 255, 255, 255});
  ASSERT_EQ(list.quads().size(), 1u);
  EXPECT_NEAR(centre(list.quads()[0]).x, 160, 1e-3);
  EXPECT_NEAR(centre(list.quads()[0]).y, 200, 1e-3);
}

// A quad a particle with the definition's picture and blending; size, colour and alpha go from
// the start values to the end values along a life, tinted by the cascaded colour.
TEST(Particles, DrawOneQuadPerParticle) {
  for (bool additive : {true, false}) {
    SCOPED_TRACE(additive);
    HeadlessStage h;
    ParticleDefinition d = plain();
    d.additive = additive;
    d.life = 2;
    d.startSize = 20;
    d.endSize = 10;
    d.startColor = {255, 0, 100, 255};
    d.endColor = {55, 200, 100, 55};
    Emitter e(h, d);
    h.stepSeconds(1);
    stage::DrawList list;
    // An alpha of 128 with full colour channels lets the tint be checked on alpha alone, while red
    // keeps its own value.
    e.system->draw(list, stage::Affine::identity(), {255, 255, 255, 128});
    ASSERT_EQ(list.quads().size(), 30u);
    for (const auto& q : list.quads()) {
      ASSERT_NE(q.texture, nullptr);
      EXPECT_EQ(q.texture->name(), "pictures/size-37x23.png");
      EXPECT_EQ(q.additive, additive);
    }
    // Quads come in order of emission, so the front one belongs to frame 1. A life of 2 seconds is
    // 60 frames.
    const stage::DrawQuad& oldest = list.quads().front();  // 29 frames old: 29/60 of its life
    EXPECT_NEAR(oldest.corners[2].x - oldest.corners[0].x, 20 - 10 * 29.0 / 60, 1e-3);
    EXPECT_EQ(oldest.color.r, 158);                          // 255 - 200 * 29/60 = 158.3
    // Alpha runs from 255 to 55, just as red does, so it has also reached 158 before the tint is
    // applied.
    EXPECT_EQ(oldest.color.a, stage::mulChannel(158, 128));  // alpha 158, times the cascade
  }
}

TEST(Particles, TheSameDefinitionGivesTheSameRun) {
  ParticleDefinition d = plain();
  // Direction, speed, place and life all vary, so a difference in any of these random values
  // between the runs could show in the positions.
  d.angleVariance = 360;
  d.speed = 100;
  d.speedVariance = 50;
  d.sourceVariance = {10, 10};
  d.lifeVariance = 0.5f;
  d.gravity = {0, -100};
  std::vector<std::vector<stage::Vec2>> runs;
  for (int run = 0; run < 2; ++run) {
    // Each run has its own stage and system, so the random values must start over with them and
    // not carry on from the run before.
    HeadlessStage h;
    Emitter e(h, d);
    h.stepSeconds(1.5);
    stage::DrawList list;
    e.system->draw(list, stage::Affine::identity(), {});
    std::vector<stage::Vec2> centres;
    for (const auto& q : list.quads()) centres.push_back(centre(q));
    runs.push_back(centres);
  }
  // 1.5 seconds at 30 a second. Lives of about 10 seconds mean that none has died.
  ASSERT_EQ(runs[0].size(), 45u);
  // Compared exactly, with no tolerance: the runs must match to the last bit, not just look alike.
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0][0], runs[0][1]);  // spread apart by the variances
}

TEST(Particles, MissingOrBrokenDefinitionsGiveAnInactiveSystem) {
  // Declared before the stage, so the directory is removed only after the stage that reads from it
  // is gone.
  stagetest::TempDir assets;
  stagetest::writeFile(assets.file("broken.plist"), R"({"maxParticles": "many"})");
  HeadlessStage h({.assetRoot = assets.path()});
  auto scene = stage::Scene::create();
  h->runWithScene(scene);
  for (const char* file : {"absent.plist", "broken.plist"}) {
    SCOPED_TRACE(file);
    std::shared_ptr<ParticleSystem> system = ParticleSystem::create(h.stage(), file);
    // A failed load still gives a usable object, so callers can add it to a scene without a null
    // check.
    ASSERT_NE(system, nullptr);
    scene->addChild(system);
    EXPECT_FALSE(system->isActive());
    // A reset must not revive a system that has no valid definition.
    system->resetSystem();
    h.stepSeconds(1);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_FALSE(system->isActive());
  }
  // A file that exists but can't be parsed is recorded in the same way as one that is absent. The
  // log line checked below tells them apart.
  EXPECT_EQ(h->missing().entries(), (Misses{{"file", "absent.plist"}, {"file", "broken.plist"}}));
  bool logged = false;
  for (const auto& [level, text] : h.rec.log->lines) {
    // The message may stand anywhere among the log lines, so the loop gathers a match from all of
    // them.
    logged |= text ==
              "particle definition broken.plist: definition.maxParticles: expected an integer in "
              "0..100000";
  }
  EXPECT_TRUE(logged);
}

TEST(ParticleDefinitionParser, RejectsBadInputsNamingTheirPlace) {
  // Each message gives the path to the fault. A list of the wrong length is blamed on the whole
  // member, a bad entry on its index, as in endColor[3]. For duration, -1 is the one negative
  // value accepted, so -0.5 is refused.
  const std::pair<std::string, std::string> rows[] = {
      {"[]", "definition: expected an object"},
      {R"({"lifetime": 1})", R"(definition: unknown member "lifetime")"},
      {R"({"texture": 1})", "definition.texture: expected a string"},
      {R"({"maxParticles": -1})", "definition.maxParticles: expected an integer in 0..100000"},
      {R"({"duration": -0.5})", "definition.duration: expected -1 (until stopped) or seconds >= 0"},
      {R"({"duration": "forever"})", "definition.duration: expected a number"},
      {R"({"life": -1})", "definition.life: expected a number >= 0"},
      {R"({"emissionRate": -3})", "definition.emissionRate: expected a number >= 0"},
      {R"({"gravity": 5})", "definition.gravity: expected [x, y]"},
      {R"({"startColor": [1, 2, 3]})",
       "definition.startColor: expected [r, g, b, a] with integers 0..255"},
      {R"({"endColor": [1, 2, 3, 999]})", "definition.endColor[3]: expected an integer in 0..255"},
      {R"({"additive": "yes"})", "definition.additive: expected true or false"},
  };
  for (const auto& [text, expected] : rows) {
    SCOPED_TRACE(text);
    ParticleDefinition d;
    // A marker set beforehand: if a failing parse wrote to the definition, or reset it to
    // defaults, the 7 would be gone.
    d.maxParticles = 7;
    std::string error;
    EXPECT_FALSE(stage::parseParticleDefinition(text, d, error));
    EXPECT_EQ(error, expected);
    EXPECT_EQ(d.maxParticles, 7);  // left as it was
  }
  std::string error;
  ParticleDefinition d;
  EXPECT_FALSE(stage::parseParticleDefinition("{", d, error));
  // The rest of the message is left open, so only the start is compared.
  EXPECT_EQ(error.rfind("definition: not JSON (", 0), 0u) << error;
  // The same definition and error string are used again after the failure above, so a failed parse
  // must not get in the way of a later good one.
  ASSERT_TRUE(stage::parseParticleDefinition(
      R"({"maxParticles": 3, "duration": -1, "gravity": [1, -2], "additive": false})", d, error));
  EXPECT_EQ(d.maxParticles, 3);
  EXPECT_EQ(d.gravity, (stage::Vec2{1, -2}));
  EXPECT_FALSE(d.additive);
  EXPECT_EQ(d.life, 1);  // absent members keep their defaults
}

}  // namespace
