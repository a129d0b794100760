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

class Stage;
struct TimelineData;  // parsed tracks and animations, shared by the timelines of one file

class Timeline : public Action {
 public:
  static constexpr double kFramesPerSecond = 60;
  // `stage` (non-owning, may be null) records the misses of a timeline not yet run on a node;
  // once run, the target's stage is asked when none was given.
  explicit Timeline(std::shared_ptr<const TimelineData> data, Stage* stage = nullptr);

  // Plays the named animation from its first frame (applied at once), then on at 60 frames a
  // second of stage time; once: it stops on the last frame and calls the end callback; looped:
  // it wraps to the first frame. Only the tracks that the animation's range touches are
  // written. An unknown name is recorded as a missing "animation" and changes nothing.
  void play(const std::string& animation, bool loop);
  // Shows `frame` (the tracks that touch it) and holds it.
  void gotoFrameAndPause(int frame);
  // Plays from `frame` to the last frame of the timeline; looped it wraps to `frame`.
  void gotoFrameAndPlay(int frame, bool loop = true);
  void pause();
  // Goes on from the current frame (nothing after a once-played animation has ended).
  void resume();
  // Stops playing, leaving the nodes as they are (the timeline can play again).
  void stopPlaying();
  bool isPlaying() const { return playing_; }
  int currentFrame() const;
  // The animation last played ("" after a goto).
  const std::string& animation() const { return animation_; }
  bool hasAnimation(const std::string& name) const;
  // Called when a once-played animation reaches its last frame.
  void setAnimationEndCallback(std::function<void(const std::string&)> cb) {
    onEnd_ = std::move(cb);
  }

  void startWithTarget(Node* target) override;
  double step(double dt) override;
  bool isDone() const override { return false; }
  std::shared_ptr<Action> clone() const override;

 private:
  // Chooses the tracks that frames start..end touch (see docs/scene-format.md).
  void select(int start, int end);
  void apply(double frame);
  void applyTrack(std::size_t track, double frame);
  void recordMissing(const char* kind, const std::string& name) const;
  std::shared_ptr<const TimelineData> data_;
  Stage* stage_;
  std::vector<std::weak_ptr<Node>> trackNodes_;  // resolved per track at start
  std::vector<std::size_t> selected_;            // the tracks that the current range touches
  std::vector<long> pictureKey_;                 // per track: the picture key last shown
  std::string animation_;
  double frame_ = 0;
  int start_ = 0, end_ = 0;
  bool playing_ = false, loop_ = false;
  bool shown_ = false;     // a frame was asked for (applied again when the timeline starts)
  bool pausedAt_ = false;  // held by gotoFrameAndPause: resume plays on to the last frame
  std::function<void(const std::string&)> onEnd_;
};

}  // namespace stage
