// FramePacer: sleeping to the next frame on the performance counter.

#include "sdl/sdl_frame_pacer.h"

namespace stage::sdl {

FramePacer::FramePacer(double interval)
    : interval_(interval), frequency_(SDL_GetPerformanceFrequency()), next_(0) {
  restart();
}

void FramePacer::restart() { next_ = SDL_GetPerformanceCounter(); }

void FramePacer::waitForNextFrame() {
  const auto step = static_cast<Uint64>(interval_ * static_cast<double>(frequency_));
  next_ += step;
  Uint64 now = SDL_GetPerformanceCounter();
  if (now > next_ + 4 * step) {  // stalled: start over rather than run frames back to back
    next_ = now;
    return;
  }
  while (now < next_) {
    const Uint64 ms = (next_ - now) * 1000 / frequency_;
    SDL_Delay(ms > 1 ? static_cast<Uint32>(ms - 1) : 0);
    now = SDL_GetPerformanceCounter();
  }
}

}  // namespace stage::sdl
