#pragma once
// Loads scene files (JSON node trees with one timeline, see docs/scene-format.md). Parsed
// files are cached; each load builds a fresh tree or a fresh timeline.

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace stage {

// A scene file larger than this many bytes, or describing more nodes than this, is refused
// like a malformed one (the game's largest has 37 KB and 72 nodes): a tree of hundreds of
// thousands of nodes would take seconds and hundreds of megabytes at every build.
inline constexpr std::size_t kMaxSceneFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxSceneFileNodes = 4096;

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
