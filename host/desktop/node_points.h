#pragma once
// Where a script point lands: coordinates as given, or the world centre of a node's bounding
// box. `@NAME` is the shallowest node of that name in the running scene (breadth-first, ties in
// tree order, visible or not); `@A/B/C` walks child names below the shallowest A.

#include <optional>
#include <string>

#include "script_command.h"

namespace stage {
class Node;
}

namespace stablestyle::desktop {

// The world centre of `node`'s bounding box (which lives in its parent's space).
stage::Vec2 worldCentre(const stage::Node& node);

// The node a point names below `root`, or null.
stage::Node* findPointNode(stage::Node& root, const std::string& path);

// The design point `p` stands for; nothing, with `error` set, when its node is absent.
std::optional<stage::Vec2> resolvePoint(const ScriptPoint& p, stage::Node* scene,
                                        std::string& error);

}  // namespace stablestyle::desktop
