#pragma once
// The ports of one run of the desktop program, by mode:
//   window     SDL renderer of the window (or, --renderer gles, the GL ES renderer in the
//              window's OpenGL ES 2 context), SDL2_image, SDL2_mixer (silent without a device)
//   headless   SDL software renderer on an offscreen surface (real pixels), SDL2_image, a
//              recording audio port (virtual time has nothing to play along with)
//   no-render  null renderer (captures fail), picture sizes from file headers, recording audio
// All modes: the SQLite settings store and the curl transports (gated in the headless modes,
// see transfer_gate.h), desktop URL opener, host calls and terminator, the log on stderr.

#include <memory>
#include <string>

#include "stage/platform.h"

namespace stage {
class Reporter;
}  // namespace stage
namespace stage::sdl {
class SdlWindow;
}  // namespace stage::sdl

namespace stablestyle::desktop {

class DesktopTerminator;
class StderrLogSink;
class TransferGate;

enum class RunMode { window, headless, noRender };

struct DesktopPlatform {
  stage::Platform platform;
  // Non-owning views into the ports above.
  DesktopTerminator* terminator = nullptr;
  StderrLogSink* stderrLog = nullptr;
  stage::Reporter* rendererReports = nullptr;  // null without an SDL renderer
  stage::Reporter* audioReports = nullptr;     // null without SDL audio
  std::shared_ptr<TransferGate> transfers;     // the headless modes' gate, else null
  std::string note;  // what could not be had (the offscreen renderer), for the log
};

// `window` is required in window mode and must outlive the platform. `writableDir` ends with
// a separator.
DesktopPlatform makeDesktopPlatform(RunMode mode, stage::sdl::SdlWindow* window,
                                    const std::string& assetRoot, const std::string& writableDir);

}  // namespace stablestyle::desktop
