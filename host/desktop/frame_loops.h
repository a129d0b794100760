#pragma once
// The two frame loops of the program:
//   - HeadlessLoop: virtual time as fast as the machine allows; before each frame it waits for
//     the transfers in flight (so they take no stage time; a stalled one only once); a frame is
//     drawn only when something needs its pixels (a pending screen capture, a shot);
//   - WindowLoop: real time at the stage's frame interval; window events become touches, keys
//     and the application's background/foreground hooks; every frame is drawn (none while
//     minimised); the heap is trimmed after each scene switch (desktop_memory.h), as a window
//     run may go on for hours.

#include <chrono>

#include "desktop_memory.h"
#include "script_driver.h"
#include "sdl/sdl_frame_pacer.h"
#include "sdl/sdl_window.h"

namespace stage {
class Application;
class Stage;
}  // namespace stage

namespace stablestyle::desktop {

class TransferGate;

class HeadlessLoop : public FrameLoop {
 public:
  // Real time a frame waits for transfers at most before it goes on without them (each
  // transfer is waited for once: later frames do not wait for it again).
  static constexpr std::chrono::seconds kTransferLimit{30};
  // `transfers` may be null (no waiting).
  HeadlessLoop(stage::Stage& stage, TransferGate* transfers)
      : stage_(stage), transfers_(transfers) {}
  void frame() override;
  bool drawNow() override;
  bool finished() const override;

 private:
  stage::Stage& stage_;
  TransferGate* transfers_;
};

class WindowLoop : public FrameLoop {
 public:
  WindowLoop(stage::Stage& stage, stage::Application& app, stage::sdl::SdlWindow& window);
  void frame() override;
  bool drawNow() override;
  bool finished() const override;

 private:
  stage::Stage& stage_;
  stage::sdl::SdlWindow& window_;
  stage::sdl::SdlWindow::Handlers handlers_;
  stage::sdl::FramePacer pacer_;
  HeapTrimAfterSceneSwitch trim_;
  bool closed_ = false;
};

}  // namespace stablestyle::desktop
