#pragma once
// The parsed timeline of a scene file, shared by every Timeline made from that file: keyframe
// tracks on node paths and named frame ranges.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace stage {

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Color, Picture };

// How the value goes from a key to the next one.
enum class KeyEase { Linear, EaseInOut, Hold };

struct TrackKey {
  int frame = 0;
  // Numbers of the value: position x, y; scale x, y; rotation; opacity; colour r, g, b.
  float v[3] = {0, 0, 0};
  bool flag = false;    // visible
  std::string picture;  // picture
  KeyEase ease = KeyEase::Linear;
};

struct Track {
  std::string node;  // path of child names below the timeline's node; "" is that node
  TrackProperty property = TrackProperty::Position;
  std::vector<TrackKey> keys;  // at least one, frames strictly ascending
  // Whether the track changes anything while frames start..end play: a key inside the range,
  // or keys on both sides of it.
  bool touches(int start, int end) const {
    return keys.front().frame <= end && keys.back().frame >= start;
  }
};

struct AnimationRange {
  std::string name;
  int start = 0, end = 0;  // inclusive frames
};

struct TimelineData {
  std::vector<Track> tracks;
  std::vector<AnimationRange> animations;
  // The last frame any key or animation names.
  int lastFrame() const {
    int last = 0;
    for (const auto& t : tracks) last = std::max(last, t.keys.back().frame);
    for (const auto& a : animations) last = std::max(last, a.end);
    return last;
  }
  const AnimationRange* find(const std::string& name) const {
    for (const auto& a : animations) {
      if (a.name == name) return &a;
    }
    return nullptr;
  }
};

}  // namespace stage
