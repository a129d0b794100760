// Parses scene files (see docs/scene-format.md) into SceneFileData. Strict: a wrong type, a
// value out of range or an unknown member is an error naming its place in the document.

#include <memory>
#include <string>
#include <unordered_set>

#include "json_reader.h"
#include "scene_file_data.h"
#include "stage/scene_files.h"

namespace stage {

namespace {

using json::Json;

// The root has depth 0, so a chain of 65 nodes passes and a 66th fails. The bound also limits how
// deep parseNode recurses, whatever the input.
constexpr int kMaxDepth = 64;                  // nesting of nodes
constexpr std::int64_t kMaxFrame = 1'000'000;  // about 4.6 hours at 60 frames a second

NodeRecipe::Kind nodeKind(const Json& v, const std::string& path) {
  const std::string kind = json::string(v, path);
  if (kind == "node") return NodeRecipe::Kind::Node;
  if (kind == "sprite") return NodeRecipe::Kind::Sprite;
  if (kind == "particle") return NodeRecipe::Kind::Particle;
  json::fail(path, "unknown node type \"" + kind + "\" (node, sprite or particle)");
}

// A member that is absent leaves the default of NodeRecipe in place, such as opacity 255 or scale
// 1. Anchor and size stay empty optionals instead, so that the builder can tell an absent value
// from a given one.
void readCommonMembers(json::Object& o, NodeRecipe& n) {
  if (auto* v = o.take("name")) n.name = json::string(*v, o.pathOf("name"));
  if (auto* v = o.take("position")) n.position = json::pair(*v, o.pathOf("position"));
  if (auto* v = o.take("anchor")) n.anchor = json::pair(*v, o.pathOf("anchor"));
  if (auto* v = o.take("size")) n.size = json::size(*v, o.pathOf("size"));
  if (auto* v = o.take("scale")) json::scale(*v, o.pathOf("scale"), n.scaleX, n.scaleY);
  if (auto* v = o.take("rotation")) n.rotation = json::number(*v, o.pathOf("rotation"));
  if (auto* v = o.take("opacity")) {
    // The range is checked before the cast, so 256 is an error and doesn't wrap round to 0.
    n.opacity = static_cast<std::uint8_t>(json::integerIn(*v, o.pathOf("opacity"), 0, 255));
  }
  if (auto* v = o.take("color")) n.color = json::color3(*v, o.pathOf("color"));
  if (auto* v = o.take("visible")) n.visible = json::boolean(*v, o.pathOf("visible"));
  if (auto* v = o.take("z")) n.z = json::integerIn(*v, o.pathOf("z"), -1'000'000, 1'000'000);
}

// `nodes` counts the nodes parsed so far in the document.
NodeRecipe parseNode(const Json& value, const std::string& path, int depth, std::size_t& nodes) {
  if (depth > kMaxDepth) json::fail(path, "nodes nested deeper than 64");
  // The counter is passed by reference through the whole recursion, so the limit holds for the
  // document and not for each branch. It is raised before the node's members are read, so parsing
  // stops at the first node too many.
  if (++nodes > kMaxSceneFileNodes) {
    json::fail(path, "more than " + std::to_string(kMaxSceneFileNodes) + " nodes");
  }
  json::Object o(value, path);
  NodeRecipe n;
  // The kind is read first because it decides which members are taken below; without a type the
  // node is a plain one.
  if (auto* v = o.take("type")) n.kind = nodeKind(*v, o.pathOf("type"));
  readCommonMembers(o, n);
  // Members of one kind are taken for that kind only. A picture on a plain node is therefore left
  // over, and finish rejects it as unknown. A sprite may leave out its picture, while a particle
  // node must name its file.
  if (n.kind == NodeRecipe::Kind::Sprite) {
    if (auto* v = o.take("picture")) n.picture = json::string(*v, o.pathOf("picture"));
  }
  if (n.kind == NodeRecipe::Kind::Particle) {
    n.file = json::string(o.require("file"), o.pathOf("file"));
    if (auto* v = o.take("autoStart")) n.autoStart = json::boolean(*v, o.pathOf("autoStart"));
  }
  if (auto* v = o.take("children")) {
    const std::string at = o.pathOf("children");
    const Json& children = json::array(*v, at);
    for (std::size_t i = 0; i < children.size(); ++i) {
      n.children.push_back(parseNode(children[i], json::indexPath(at, i), depth + 1, nodes));
    }
  }
  // This has to follow every take and require, since a member not yet asked for would count as
  // unknown.
  o.finish();
  return n;
}

TrackProperty trackProperty(const Json& v, const std::string& path) {
  const std::string p = json::string(v, path);
  if (p == "position") return TrackProperty::Position;
  if (p == "scale") return TrackProperty::Scale;
  if (p == "rotation") return TrackProperty::Rotation;
  if (p == "opacity") return TrackProperty::Opacity;
  if (p == "visible") return TrackProperty::Visible;
  if (p == "color") return TrackProperty::Color;
  if (p == "picture") return TrackProperty::Picture;
  json::fail(path, "unknown property \"" + p +
                       "\" (position, scale, rotation, opacity, visible, color or picture)");
}

KeyEase keyEase(const Json& v, const std::string& path) {
  const std::string e = json::string(v, path);
  if (e == "linear") return KeyEase::Linear;
  if (e == "easeInOut") return KeyEase::EaseInOut;
  if (e == "hold") return KeyEase::Hold;
  json::fail(path, "unknown ease \"" + e + "\" (linear, easeInOut or hold)");
}

// The property decides which fields of the key are filled: position and scale use two slots of v,
// rotation and opacity one, color three, while visible sets flag and picture sets its string. Code
// that reads a key needs the track's property to know where its value is.
void readKeyValue(const Json& v, const std::string& path, TrackProperty property, TrackKey& k) {
  switch (property) {
    case TrackProperty::Position: {
      const Vec2 p = json::pair(v, path);
      k.v[0] = p.x;
      k.v[1] = p.y;
      break;
    }
    case TrackProperty::Scale:
      json::scale(v, path, k.v[0], k.v[1]);
      break;
    case TrackProperty::Rotation:
      k.v[0] = json::number(v, path);
      break;
    case TrackProperty::Opacity:
      // Read as a number, not as an integer like a node's own opacity.
      k.v[0] = json::numberIn(v, path, 0, 255);
      break;
    case TrackProperty::Visible:
      k.flag = json::boolean(v, path);
      break;
    case TrackProperty::Color: {
      const Color3 c = json::color3(v, path);
      k.v[0] = c.r;
      k.v[1] = c.g;
      k.v[2] = c.b;
      break;
    }
    case TrackProperty::Picture:
      k.picture = json::string(v, path);
      break;
  }
}

TrackKey parseKey(const Json& value, const std::string& path, TrackProperty property) {
  json::Object o(value, path);
  TrackKey k;
  k.frame = json::integerIn(o.require("frame"), o.pathOf("frame"), 0, kMaxFrame);
  readKeyValue(o.require("value"), o.pathOf("value"), property, k);
  // Without an ease the key keeps the default of TrackKey.
  if (auto* v = o.take("ease")) k.ease = keyEase(*v, o.pathOf("ease"));
  o.finish();
  return k;
}

Track parseTrack(const Json& value, const std::string& path) {
  json::Object o(value, path);
  Track t;
  t.node = json::string(o.require("node"), o.pathOf("node"));
  // The property must be known before the keys are parsed, because it fixes the type each value
  // must have.
  t.property = trackProperty(o.require("property"), o.pathOf("property"));
  const std::string at = o.pathOf("keys");
  const Json& keys = json::array(o.require("keys"), at);
  // Every parsed track has a first and a last key.
  if (keys.empty()) json::fail(at, "a track needs at least one key");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string keyPath = json::indexPath(at, i);
    TrackKey k = parseKey(keys[i], keyPath, t.property);
    // Frames must rise strictly: 0, 10, 10 fails at the third key with "10 follows 10". Keys are
    // not sorted here, so a file in the wrong order is refused.
    if (!t.keys.empty() && k.frame <= t.keys.back().frame) {
      json::fail(keyPath + ".frame", "keys must be sorted by frame, each frame once (" +
                                         std::to_string(k.frame) + " follows " +
                                         std::to_string(t.keys.back().frame) + ")");
    }
    t.keys.push_back(std::move(k));
  }
  o.finish();
  return t;
}

AnimationRange parseAnimation(const Json& value, const std::string& path) {
  json::Object o(value, path);
  AnimationRange a;
  a.name = json::string(o.require("name"), o.pathOf("name"));
  if (a.name.empty()) json::fail(o.pathOf("name"), "an animation needs a name");
  a.start = json::integerIn(o.require("start"), o.pathOf("start"), 0, kMaxFrame);
  a.end = json::integerIn(o.require("end"), o.pathOf("end"), 0, kMaxFrame);
  // Equal frames pass, giving a range of a single frame. The error names the whole animation
  // because neither value is wrong by itself.
  if (a.end < a.start) json::fail(path, "end comes before start");
  o.finish();
  return a;
}

// Tracks and animations are both optional, so an empty object gives an empty timeline.
std::shared_ptr<const TimelineData> parseTimeline(const Json& value, const std::string& path) {
  json::Object o(value, path);
  auto data = std::make_shared<TimelineData>();
  if (auto* v = o.take("tracks")) {
    const std::string at = o.pathOf("tracks");
    const Json& tracks = json::array(*v, at);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      data->tracks.push_back(parseTrack(tracks[i], json::indexPath(at, i)));
    }
  }
  if (auto* v = o.take("animations")) {
    const std::string at = o.pathOf("animations");
    const Json& animations = json::array(*v, at);
    // The names seen so far, so that the check stays linear in the number of animations.
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < animations.size(); ++i) {
      const std::string animationPath = json::indexPath(at, i);
      AnimationRange a = parseAnimation(animations[i], animationPath);
      // Insert reports false for a name already present, so each name stands for one range within
      // a file.
      if (!names.insert(a.name).second) {
        json::fail(animationPath + ".name", "animation \"" + a.name + "\" is defined twice");
      }
      data->animations.push_back(std::move(a));
    }
  }
  o.finish();
  return data;
}

}  // namespace

// On success the data is returned and error is cleared; on failure the result is null and error
// holds the message.
std::shared_ptr<const SceneFileData> parseSceneFile(const std::string& text, std::string& error) {
  // Checked before parsing, so an oversized text costs no parsing work.
  if (text.size() > kMaxSceneFileBytes) {
    error = "document: larger than " + std::to_string(kMaxSceneFileBytes) + " bytes";
    return nullptr;
  }
  // The helpers above report a bad document by throwing, which ends the parse at the first error
  // and drops the half-built data. Only FormatError is turned into a message; other exceptions
  // pass to the caller.
  try {
    const Json document = json::parse(text, "document");
    json::Object o(document, "document");
    auto data = std::make_shared<SceneFileData>();
    std::size_t nodes = 0;
    data->root = parseNode(o.require("root"), "root", 0, nodes);
    const Json* timeline = o.take("timeline");
    // A file without a timeline gets an empty one, which keeps the pointer from ever being null.
    data->timeline =
        timeline ? parseTimeline(*timeline, "timeline") : std::make_shared<TimelineData>();
    o.finish();
    error.clear();
    return data;
  } catch (const json::FormatError& e) {
    error = e.what();
  }
  return nullptr;
}

}  // namespace stage
