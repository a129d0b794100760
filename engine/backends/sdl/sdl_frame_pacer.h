#pragma once
// Real-time pacing of the window's frame loop:
//   - waits until the next frame of the interval is due (SDL's performance counter);
//   - after a stall longer than a few frames it counts anew instead of racing to catch up.
// Leaves out: vsync and frame skipping (the stage always steps one interval a frame).

#include <SDL.h>

namespace stage::sdl {

class FramePacer {
 public:
  // `interval` in seconds (the stage's animation interval).
  explicit FramePacer(double interval);
  void setInterval(double interval) { interval_ = interval; }
  // Sleeps until the next frame is due.
  void waitForNextFrame();
  // Starts counting from now (after the loop was stopped).
  void restart();

 private:
  double interval_;
  Uint64 frequency_;
  Uint64 next_;
};

}  // namespace stage::sdl
