#pragma once
// A scene file's timeline: keyframe tracks on named nodes and named animations (frame ranges,
// 60 frames a second). It runs as an action on a node; track paths resolve below that node.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/action.h"
#include "stage/color.h"
#include "stage/geometry.h"

namespace stage {

struct TimelineData;  // parsed tracks and animations, shared by the timelines of one file

class Timeline : public Action {
 public:
  static constexpr double kFramesPerSecond = 60;
  explicit Timeline(std::shared_ptr<const TimelineData> data);

  // Plays the named animation from its first frame, once or looped. An unknown name is
  // recorded as missing and changes nothing.
  void play(const std::string& animation, bool loop);
  // Shows `frame` and holds it.
  void gotoFrameAndPause(int frame);
  void gotoFrameAndPlay(int frame, bool loop = true);
  void pause();
  void resume();
  // Stops playing, leaving the nodes as they are (the timeline can play again).
  void stopPlaying();
  bool isPlaying() const { return playing_; }
  int currentFrame() const;
  bool hasAnimation(const std::string& name) const;
  // Called when a once-played animation reaches its last frame.
  void setAnimationEndCallback(std::function<void(const std::string&)> cb) { onEnd_ = std::move(cb); }

  void startWithTarget(Node* target) override;
  double step(double dt) override;
  bool isDone() const override { return false; }
  std::shared_ptr<Action> clone() const override;

 private:
  void apply(double frame);
  std::shared_ptr<const TimelineData> data_;
  std::vector<Node*> trackNodes_;  // resolved per track at start
  std::string animation_;
  double frame_ = 0;
  int start_ = 0, end_ = 0;
  bool playing_ = false, loop_ = false;
  std::function<void(const std::string&)> onEnd_;
};

}  // namespace stage
