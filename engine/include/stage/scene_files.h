#pragma once
// Loads scene files (JSON node trees with one timeline, see docs/scene-format.md). Parsed
// files are cached; each load builds a fresh tree or a fresh timeline.

#include <map>
#include <memory>
#include <string>

namespace stage {

class Node;
class Stage;
class Timeline;
struct SceneFileData;

// The scene files of one stage: read through its assets, built into nodes that carry it.
class SceneFiles {
 public:
  explicit SceneFiles(Stage& stage) : stage_(stage) {}
  SceneFiles(const SceneFiles&) = delete;
  SceneFiles& operator=(const SceneFiles&) = delete;
  // A new tree built from the file; null (recorded as missing) when absent or malformed.
  std::shared_ptr<Node> createNode(const std::string& file);
  // A new timeline of the file; an empty timeline (recorded) when absent or malformed.
  std::shared_ptr<Timeline> createTimeline(const std::string& file);
  void clearCache() { cache_.clear(); }

 private:
  std::shared_ptr<const SceneFileData> load(const std::string& file);
  Stage& stage_;
  std::map<std::string, std::shared_ptr<const SceneFileData>> cache_;
};

// Parses a scene file document; returns null with `error` set when it is malformed.
std::shared_ptr<const SceneFileData> parseSceneFile(const std::string& text, std::string& error);

// Shortcuts on the loader of `stage`.
std::shared_ptr<Node> loadSceneNode(Stage& stage, const std::string& file);
std::shared_ptr<Timeline> loadTimeline(Stage& stage, const std::string& file);

}  // namespace stage
