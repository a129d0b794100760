#pragma once
// A parsed scene file: the description of its node tree and its timeline. Trees are built
// from it afresh at every load; the timeline data is shared by the timelines made from it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/color.h"
#include "stage/geometry.h"
#include "timeline_data.h"

namespace stage {

struct NodeRecipe {
  enum class Kind { Node, Sprite, Particle };
  Kind kind = Kind::Node;
  std::string name;
  Vec2 position;
  std::optional<Vec2> anchor;  // absent: the kind's default
  std::optional<Size> size;    // absent: the picture's size for sprites, else none
  float scaleX = 1, scaleY = 1;
  float rotation = 0;
  std::uint8_t opacity = 255;
  Color3 color;
  bool visible = true;
  int z = 0;
  std::string picture;  // sprite
  std::string file;     // particle
  bool autoStart = false;
  std::vector<NodeRecipe> children;
};

struct SceneFileData {
  NodeRecipe root;
  std::shared_ptr<const TimelineData> timeline;  // never null; empty when the file has none
};

}  // namespace stage
