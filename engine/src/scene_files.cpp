// Loads scene files through its stage's assets, keeps the parsed documents and builds a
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

std::shared_ptr<Node> makeNodeOfKind(Stage& stage, const NodeRecipe& recipe) {
  switch (recipe.kind) {
    case NodeRecipe::Kind::Sprite:
      return recipe.picture.empty() ? Sprite::create() : Sprite::create(stage, recipe.picture);
    case NodeRecipe::Kind::Particle: {
      std::shared_ptr<ParticleSystem> system = ParticleSystem::create(stage, recipe.file);
      if (system && !recipe.autoStart) system->stopSystem();
      return system;
    }
    case NodeRecipe::Kind::Node:
      break;
  }
  return Node::create();
}

// Every node of the tree carries the stage, so lookups record misses before it is attached.
std::shared_ptr<Node> build(Stage& stage, const NodeRecipe& recipe) {
  std::shared_ptr<Node> node = makeNodeOfKind(stage, recipe);
  if (!node) return nullptr;
  node->setStage(&stage);
  node->setName(recipe.name);
  node->setPosition(recipe.position);
  if (recipe.anchor) node->setAnchorPoint(*recipe.anchor);
  if (recipe.size) node->setContentSize(*recipe.size);
  node->setScale(recipe.scaleX, recipe.scaleY);
  node->setRotation(recipe.rotation);
  node->setOpacity(recipe.opacity);
  node->setColor(recipe.color);
  node->setVisible(recipe.visible);
  node->setLocalZOrder(recipe.z);
  for (const NodeRecipe& childRecipe : recipe.children) {
    if (std::shared_ptr<Node> child = build(stage, childRecipe))
      node->addChild(child, childRecipe.z);
  }
  return node;
}

}  // namespace

// Failures are not cached: every load of a missing or broken file is recorded again.
std::shared_ptr<const SceneFileData> SceneFiles::load(const std::string& file) {
  if (auto it = cache_.find(file); it != cache_.end()) return it->second;
  const std::optional<std::string> text = stage_.assets().readFile(file);  // records a miss
  if (!text) return nullptr;
  std::string error;
  std::shared_ptr<const SceneFileData> data = parseSceneFile(*text, error);
  if (!data) {
    stage_.log().error("scene file %s: %s", file.c_str(), error.c_str());
    stage_.missing().record("file", file);
    return nullptr;
  }
  cache_.emplace(file, data);
  return data;
}

std::shared_ptr<Node> SceneFiles::createNode(const std::string& file) {
  std::shared_ptr<const SceneFileData> data = load(file);
  return data ? build(stage_, data->root) : nullptr;
}

std::shared_ptr<Timeline> SceneFiles::createTimeline(const std::string& file) {
  std::shared_ptr<const SceneFileData> data = load(file);
  return std::make_shared<Timeline>(data ? data->timeline : nullptr, &stage_);
}

std::shared_ptr<Node> loadSceneNode(Stage& stage, const std::string& file) {
  return stage.sceneFiles().createNode(file);
}

std::shared_ptr<Timeline> loadTimeline(Stage& stage, const std::string& file) {
  return stage.sceneFiles().createTimeline(file);
}

}  // namespace stage
