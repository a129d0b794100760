// Feeds arbitrary bytes to the scene-file and particle-definition parsers: each must either
// accept the input, giving data that keeps the format's promises, or reject it with an error
// naming its place; neither may crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scene_file_data.h"
#include "stage/particle_system.h"
#include "stage/scene_files.h"

namespace {

void check(bool promise) {
  if (!promise) std::abort();
}

void checkTimeline(const stage::TimelineData& t) {
  for (const auto& track : t.tracks) {
    check(!track.keys.empty());
    for (std::size_t i = 1; i < track.keys.size(); ++i) {
      check(track.keys[i - 1].frame < track.keys[i].frame);
    }
  }
  for (std::size_t i = 0; i < t.animations.size(); ++i) {
    check(t.animations[i].start <= t.animations[i].end && !t.animations[i].name.empty());
    for (std::size_t j = 0; j < i; ++j) check(t.animations[j].name != t.animations[i].name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::shared_ptr<const stage::SceneFileData> scene = stage::parseSceneFile(text, error);
  if (scene) {
    check(error.empty() && scene->timeline != nullptr);
    checkTimeline(*scene->timeline);
  } else {
    check(error.find(": ") != std::string::npos);
  }
  stage::ParticleDefinition definition;
  if (stage::parseParticleDefinition(text, definition, error)) {
    check(definition.maxParticles >= 0 && definition.life >= 0 &&
          (definition.duration == -1 || definition.duration >= 0));
  } else {
    check(error.find(": ") != std::string::npos);
  }
  return 0;
}
