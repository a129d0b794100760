#pragma once
// Runs a parsed driver script against the stage: input commands happen between frames and take
// no stage time; `wait` and `frames` step frames through the run's frame loop. Finger 0 is the
// script's finger. A command that cannot be carried out (a node that is not there, `up` with no
// finger down, a shot that cannot be written) stops the script with an error naming its line.
// Shots of a renderer that hands its frames out (headless) are written by a ShotWriter while
// the script goes on; one that could not be written stops the script when that is known (after
// the command during which its write failed, at the latest when the script ends), with the
// shot's line; every shot is written before run() returns.

#include <memory>
#include <optional>
#include <string>

#include "script_command.h"
#include "shot_writer.h"

namespace stage {
class Application;
class Stage;
enum class TouchPhase;
}  // namespace stage

namespace stablestyle::desktop {

// The frame loop of a run (headless on virtual time, or a window in real time).
class FrameLoop {
 public:
  virtual ~FrameLoop() = default;
  // One frame: the stage steps, and draws when this mode draws every frame or needs pixels.
  virtual void frame() = 0;
  // Draws the current frame now; false when the run has no renderer with pixels.
  virtual bool drawNow() = 0;
  // True once the run is over (the game ended it, the window was closed).
  virtual bool finished() const = 0;
};

class ScriptDriver {
 public:
  // Offsets of a rub's small moves around its target, in design points.
  static constexpr float kRubRadius = 8;
  static constexpr int kDefaultDragSteps = 10;

  ScriptDriver(stage::Stage& stage, stage::Application& app, FrameLoop& loop, std::string shotsDir)
      : stage_(stage), app_(app), loop_(loop), shotsDir_(std::move(shotsDir)) {}

  // Carries out the script's leading `store` commands (before the game launches); returns how
  // many commands that was.
  std::size_t applyPresets(const Script& script);
  // Runs the commands from index `first`; false, with `error` set, when one fails.
  bool run(const Script& script, std::size_t first, ScriptError& error);
  // Frames a wait of `seconds` takes at the stage's frame interval (at least the time asked).
  long framesFor(double seconds) const;

 private:
  bool execute(const ScriptCommand& c, std::string& error);
  bool executeTouch(const ScriptCommand& c, std::string& error);
  bool executeStroke(const ScriptCommand& c, std::string& error);
  bool shot(const std::string& file, int line, std::string& error);
  // Waits for the shot in flight; false, with `error` naming the shot, when one failed.
  bool finishShots(ScriptError& error);
  void store(const ScriptCommand& c);
  void frames(long count);
  std::optional<stage::Vec2> resolve(const ScriptPoint& p, std::string& error) const;
  void touch(stage::TouchPhase phase, stage::Vec2 at);

  stage::Stage& stage_;
  stage::Application& app_;
  FrameLoop& loop_;
  std::string shotsDir_;
  bool down_ = false;
  stage::Vec2 finger_;
  std::unique_ptr<ShotWriter> writer_;  // made at the first shot
};

}  // namespace stablestyle::desktop
