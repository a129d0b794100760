// HeadlessLoop and WindowLoop.

#include "frame_loops.h"

#include "stage/application.h"
#include "stage/stage.h"
#include "transfer_gate.h"

namespace stablestyle::desktop {

// Two ways of advancing the stage by one frame. The headless loop waits for transfers, steps, and
// draws on demand; the window loop pumps events, steps, draws and then waits for the next frame's
// time. The window loop's constructor binds the handlers through which pumpEvents() delivers input
// to the stage and the application.
void HeadlessLoop::frame() {
  // A picture decoded meanwhile is uploaded while the transfers are waited for, not by the
  // frame that first draws it.
  if (transfers_ &&
      !transfers_->settle(kTransferLimit, [this] { return stage_.uploadDecoded(); })) {
    stage_.log().warning("transfers still running after %d s: frames go on without them",
                         static_cast<int>(kTransferLimit.count()));
  }
  stage_.stepFrame();
  if (stage_.needsPixels()) stage_.drawFrame();
}

bool HeadlessLoop::drawNow() {
  if (!stage_.hasPixels()) return false;
  stage_.drawFrame();
  return true;
}

bool HeadlessLoop::finished() const { return stage_.isEnded(); }

WindowLoop::WindowLoop(stage::Stage& stage, stage::Application& app, stage::sdl::SdlWindow& window)
    : stage_(stage), window_(window), pacer_(stage.animationInterval()), trim_(stage) {
  handlers_.touch = [this](stage::TouchPhase phase, int id, stage::Vec2 at) {
    stage_.touch(phase, id, at);
  };
  handlers_.key = [this](stage::KeyCode key, bool pressed) { stage_.key(key, pressed); };
  handlers_.background = [this, &app] { app.didEnterBackground(stage_); };
  handlers_.foreground = [this, &app] {
    app.willEnterForeground(stage_);
    // Timing starts afresh, so the time spent in the background is not counted against the next
    // frame.
    pacer_.restart();
  };
  handlers_.quit = [this] { closed_ = true; };
}

void WindowLoop::frame() {
  if (window_.isMinimized()) {  // nothing to show: sleep on the event queue instead
    // Seconds to whole milliseconds: an interval of 1/60 s gives 16.
    window_.pumpEvents(handlers_, static_cast<int>(stage_.animationInterval() * 1000));
    stage_.stepFrame();
    trim_.afterFrame();
    return;
  }
  window_.pumpEvents(handlers_);
  stage_.stepFrame();
  stage_.drawFrame();
  trim_.afterFrame();
  // Read again each frame, since the step just made may have changed the interval.
  pacer_.setInterval(stage_.animationInterval());
  pacer_.waitForNextFrame();
}

bool WindowLoop::drawNow() {
  stage_.drawFrame();
  return true;
}

bool WindowLoop::finished() const { return closed_ || stage_.isEnded(); }

}  // namespace stablestyle::desktop
