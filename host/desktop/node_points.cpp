// Resolving script points against the running scene.

#include "node_points.h"

#include "stage/node.h"

namespace stablestyle::desktop {

// A node without a parent has no outer space to convert from, so its box centre is taken as it is.
stage::Vec2 worldCentre(const stage::Node& node) {
  const stage::Vec2 centre = node.boundingBox().center();
  return node.parent() ? node.parent()->convertToWorldSpace(centre) : centre;
}

stage::Node* findPointNode(stage::Node& root, const std::string& path) {
  // For "A/B/C" the search finds A and findByPath gets "B/C". Without a slash, substr(0, npos) is
  // the whole name and the first match is the answer.
  const std::size_t slash = path.find('/');
  stage::Node* first = root.findShallowest(path.substr(0, slash));
  if (!first || slash == std::string::npos) return first;
  return first->findByPath(path.substr(slash + 1));
}

std::optional<stage::Vec2> resolvePoint(const ScriptPoint& p, stage::Node* scene,
                                        std::string& error) {
  // Coordinates need no scene, so they work even when none is running.
  if (!p.isNode()) return p.xy;
  if (!scene) {
    error = "no running scene to find " + p.text() + " in";
    return std::nullopt;
  }
  stage::Node* node = findPointNode(*scene, p.node);
  if (!node) {
    error = "no node " + p.text() + " in the running scene";
    return std::nullopt;
  }
  return worldCentre(*node);
}

}  // namespace stablestyle::desktop
