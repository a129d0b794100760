#pragma once
// Actions change a node over stage time. An action is stepped once a frame with the frame's
// time; a step returns the part of dt it did not use once it is done, so that a sequence hands
// the rest of a frame to its next action. Durations complete with a tolerance of 1 microsecond
// (60 frames of 1/30 s make exactly 2 s).

#include <cstdint>
#include <memory>

namespace stage {

class Node;

inline constexpr double kTimeTolerance = 1e-6;

class Action {
 public:
  virtual ~Action() = default;
  // Binds the action to its node and resets its progress.
  virtual void startWithTarget(Node* target);
  // Advances by dt seconds; returns the unused rest of dt (0 while not done).
  virtual double step(double dt) = 0;
  virtual bool isDone() const = 0;
  // Called when the action is removed before it is done. Overrides call the base.
  virtual void stop();
  // A fresh copy that has not started (for repeat and sequences run twice).
  virtual std::shared_ptr<Action> clone() const = 0;
  Node* target() const { return target_; }
  // Grows at every start and stop: a composite compares it around a step of its parts to see
  // whether what that step called (a CallFunc) stopped or restarted the composite.
  std::uint64_t runs() const { return runs_; }

 protected:
  Node* target_ = nullptr;
  std::uint64_t runs_ = 0;
};

// An action with a duration: progress goes 0..1 through update().
class IntervalAction : public Action {
 public:
  explicit IntervalAction(double duration) : duration_(duration) {}
  void startWithTarget(Node* target) override;
  double step(double dt) override;
  bool isDone() const override;
  double duration() const { return duration_; }
  double elapsed() const { return elapsed_; }
  // Applies progress t in 0..1.
  virtual void update(float t) = 0;

 protected:
  double duration_;
  double elapsed_ = 0;
  bool done_ = false;
};

}  // namespace stage
