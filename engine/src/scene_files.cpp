// Loads scene files through the current stage's assets, keeps the parsed documents and builds a
// fresh node tree or timeline from them at every call.

#include "stage/scene_files.h"

#include "scene_file_data.h"
#include "stage/node.h"
#include "stage/particle_system.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stage {

namespace {

std::shared_ptr<Node> makeNodeOfKind(const NodeSpec& spec) {
  switch (spec.kind) {
    case NodeSpec::Kind::Sprite:
      return spec.picture.empty() ? Sprite::create() : Sprite::create(spec.picture);
    case NodeSpec::Kind::Particle: {
      std::shared_ptr<ParticleSystem> system = ParticleSystem::create(spec.file);
      if (system && !spec.autoStart) system->stopSystem();
      return system;
    }
    case NodeSpec::Kind::Node:
      break;
  }
  return Node::create();
}

std::shared_ptr<Node> build(const NodeSpec& spec) {
  std::shared_ptr<Node> node = makeNodeOfKind(spec);
  if (!node) return nullptr;
  node->setName(spec.name);
  node->setPosition(spec.position);
  if (spec.anchor) node->setAnchorPoint(*spec.anchor);
  if (spec.size) node->setContentSize(*spec.size);
  node->setScale(spec.scaleX, spec.scaleY);
  node->setRotation(spec.rotation);
  node->setOpacity(spec.opacity);
  node->setColor(spec.color);
  node->setVisible(spec.visible);
  node->setLocalZOrder(spec.z);
  for (const NodeSpec& childSpec : spec.children) {
    if (std::shared_ptr<Node> child = build(childSpec)) node->addChild(child, childSpec.z);
  }
  return node;
}

}  // namespace

// Failures are not cached: every load of a missing or broken file is recorded again.
std::shared_ptr<const SceneFileData> SceneFiles::load(const std::string& file) {
  if (auto it = cache_.find(file); it != cache_.end()) return it->second;
  if (!Stage::hasCurrent()) return nullptr;
  Stage& stage = Stage::current();
  const std::optional<std::string> text = stage.assets().readFile(file);  // records a miss
  if (!text) return nullptr;
  std::string error;
  std::shared_ptr<const SceneFileData> data = parseSceneFile(*text, error);
  if (!data) {
    stage.log().error("scene file %s: %s", file.c_str(), error.c_str());
    stage.missing().record("file", file);
    return nullptr;
  }
  cache_.emplace(file, data);
  return data;
}

std::shared_ptr<Node> SceneFiles::createNode(const std::string& file) {
  std::shared_ptr<const SceneFileData> data = load(file);
  return data ? build(data->root) : nullptr;
}

std::shared_ptr<Timeline> SceneFiles::createTimeline(const std::string& file) {
  std::shared_ptr<const SceneFileData> data = load(file);
  return std::make_shared<Timeline>(data ? data->timeline : nullptr);
}

std::shared_ptr<Node> loadSceneNode(const std::string& file) {
  return Stage::hasCurrent() ? Stage::current().sceneFiles().createNode(file) : nullptr;
}

std::shared_ptr<Timeline> loadTimeline(const std::string& file) {
  return Stage::hasCurrent() ? Stage::current().sceneFiles().createTimeline(file)
                             : std::make_shared<Timeline>(nullptr);
}

}  // namespace stage
