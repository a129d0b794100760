#pragma once
// The actions the game composes: delay, call, sequence, spawn, move, scale, tint, fade-in,
// frame animation, repeat, repeat-forever, cubic ease-in-out and progress-to; and `after`,
// the "after d seconds do f" that all game timing is made of.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/action.h"
#include "stage/color.h"
#include "stage/geometry.h"

namespace stage {

class Stage;
class Texture;

class DelayTime : public IntervalAction {
 public:
  static std::shared_ptr<DelayTime> create(double seconds);
  explicit DelayTime(double seconds) : IntervalAction(seconds) {}
  void update(float) override {}
  std::shared_ptr<Action> clone() const override;
};

class CallFunc : public Action {
 public:
  static std::shared_ptr<CallFunc> create(std::function<void()> fn);
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  void startWithTarget(Node* target) override;
  double step(double dt) override;
  bool isDone() const override { return done_; }
  std::shared_ptr<Action> clone() const override;

 private:
  std::function<void()> fn_;
  bool done_ = false;
};

class Sequence : public Action {
 public:
  static std::shared_ptr<Sequence> create(std::vector<std::shared_ptr<Action>> actions);
  template <class... A>
  static std::shared_ptr<Sequence> create(std::shared_ptr<A>... actions) {
    return create(std::vector<std::shared_ptr<Action>>{actions...});
  }
  explicit Sequence(std::vector<std::shared_ptr<Action>> actions) : actions_(std::move(actions)) {}
  void startWithTarget(Node* target) override;
  double step(double dt) override;
  bool isDone() const override { return index_ >= actions_.size(); }
  void stop() override;
  std::shared_ptr<Action> clone() const override;

 private:
  std::vector<std::shared_ptr<Action>> actions_;
  std::size_t index_ = 0;
};

// Runs its actions side by side; done when all are.
class Spawn : public Action {
 public:
  static std::shared_ptr<Spawn> create(std::vector<std::shared_ptr<Action>> actions);
  explicit Spawn(std::vector<std::shared_ptr<Action>> actions) : actions_(std::move(actions)) {}
  void startWithTarget(Node* target) override;
  double step(double dt) override;
  bool isDone() const override;
  void stop() override;
  std::shared_ptr<Action> clone() const override;

 private:
  std::vector<std::shared_ptr<Action>> actions_;
};

class MoveTo : public IntervalAction {
 public:
  static std::shared_ptr<MoveTo> create(double seconds, Vec2 to);
  MoveTo(double seconds, Vec2 to) : IntervalAction(seconds), to_(to) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;
  std::shared_ptr<Action> clone() const override;

 private:
  Vec2 from_, to_;
};

class ScaleTo : public IntervalAction {
 public:
  static std::shared_ptr<ScaleTo> create(double seconds, float scale);
  static std::shared_ptr<ScaleTo> create(double seconds, float sx, float sy);
  ScaleTo(double seconds, float sx, float sy) : IntervalAction(seconds), toX_(sx), toY_(sy) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;
  std::shared_ptr<Action> clone() const override;

 private:
  float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class TintTo : public IntervalAction {
 public:
  static std::shared_ptr<TintTo> create(double seconds, Color3 to);
  TintTo(double seconds, Color3 to) : IntervalAction(seconds), to_(to) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;
  std::shared_ptr<Action> clone() const override;

 private:
  Color3 from_, to_;
};

// Opacity from its current value to 255.
class FadeIn : public IntervalAction {
 public:
  static std::shared_ptr<FadeIn> create(double seconds);
  explicit FadeIn(double seconds) : IntervalAction(seconds) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;
  std::shared_ptr<Action> clone() const override;

 private:
  std::uint8_t from_ = 0;
};

// Pictures shown one after another, `delayPerUnit` seconds each, `loops` times.
// Frames from pictures of the texture cache of `stage`.
class Animation {
 public:
  static std::shared_ptr<Animation> create(Stage& stage);
  explicit Animation(Stage& stage) : stage_(stage) {}
  // Adds a frame from a picture file; a missing picture is recorded and skipped.
  void addSpriteFrameWithFile(const std::string& picture);
  void setDelayPerUnit(float seconds) { delay_ = seconds; }
  float delayPerUnit() const { return delay_; }
  void setLoops(unsigned loops) { loops_ = loops; }
  unsigned loops() const { return loops_; }
  const std::vector<std::shared_ptr<const Texture>>& frames() const { return frames_; }
  double duration() const { return delay_ * static_cast<double>(frames_.size()) * loops_; }

 private:
  Stage& stage_;
  std::vector<std::shared_ptr<const Texture>> frames_;
  float delay_ = 0.1f;
  unsigned loops_ = 1;
};

// Plays an animation on a sprite target (other nodes are left alone).
class Animate : public IntervalAction {
 public:
  static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation);
  explicit Animate(std::shared_ptr<Animation> animation);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  std::shared_ptr<Action> clone() const override;

 private:
  std::shared_ptr<Animation> animation_;
  long shown_ = -1;
};

// Runs `action` `times` times in a row (4294967295: practically forever). A round that takes
// no time (an instant action) ends the step, so the next round runs in the next frame.
class Repeat : public Action {
 public:
  static std::shared_ptr<Repeat> create(std::shared_ptr<Action> action, unsigned times);
  Repeat(std::shared_ptr<Action> action, unsigned times)
      : inner_(std::move(action)), times_(times) {}
  void startWithTarget(Node* target) override;
  double step(double dt) override;
  bool isDone() const override { return count_ >= times_; }
  void stop() override;
  std::shared_ptr<Action> clone() const override;

 private:
  std::shared_ptr<Action> inner_;
  unsigned times_;
  unsigned count_ = 0;
};

// Runs `action` again and again; like Repeat, a round that takes no time waits for the next frame.
class RepeatForever : public Action {
 public:
  static std::shared_ptr<RepeatForever> create(std::shared_ptr<Action> action);
  explicit RepeatForever(std::shared_ptr<Action> action) : inner_(std::move(action)) {}
  void startWithTarget(Node* target) override;
  double step(double dt) override;
  bool isDone() const override { return false; }
  void stop() override;
  std::shared_ptr<Action> clone() const override;

 private:
  std::shared_ptr<Action> inner_;
};

// The cubic ease-in-out curve on 0..1: 4t^3 below one half, then 1 - (2 - 2t)^3 / 2.
double cubicInOut(double t);

// Cubic ease-in-out of an interval action's progress.
class EaseCubicInOut : public IntervalAction {
 public:
  static std::shared_ptr<EaseCubicInOut> create(std::shared_ptr<IntervalAction> inner);
  explicit EaseCubicInOut(std::shared_ptr<IntervalAction> inner);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  std::shared_ptr<Action> clone() const override;

 private:
  std::shared_ptr<IntervalAction> inner_;
};

// Percentage of a ProgressBar target from its current value to `to` (0..100).
class ProgressTo : public IntervalAction {
 public:
  static std::shared_ptr<ProgressTo> create(double seconds, float to);
  ProgressTo(double seconds, float to) : IntervalAction(seconds), to_(to) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;
  std::shared_ptr<Action> clone() const override;

 private:
  float from_ = 0, to_;
};

// After `seconds` of stage time, calls `fn` (a delay and a call in a sequence run on `node`).
// Returns the running action (null for a null node).
Action* after(Node* node, double seconds, std::function<void()> fn);

}  // namespace stage
