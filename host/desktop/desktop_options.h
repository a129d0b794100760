#pragma once
// The command line of the `stablestyle` program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stablestyle::desktop {

struct DesktopOptions {
  bool headless = false;  // no window, virtual time, as fast as the machine allows
  bool noRender = false;  // headless without any renderer (captures fail)
  std::string assets;     // asset root
  std::string data;       // writable directory (settings, downloads, captures)
  std::string scene;      // first screen instead of the splash; "demo" is the built-in one
  std::optional<std::uint32_t> seed;
  std::string script;  // driver script
  std::string trace;   // JSON Lines trace file
  std::string shots;   // where `shot` writes
  std::string promotionBase;
  bool parentalGate = false;     // stores true under "parentalGate" before the game launches
  bool verbose = false;          // debug log lines on stderr too (they always go to the trace)
  std::string renderer = "sdl";  // the window's: "sdl" (SDL_Renderer) or "gles" (OpenGL ES 2)
  bool help = false;
};

// The options, or nothing with `error` set. `defaults` gives the assets, data and shots
// directories used when they are not given.
std::optional<DesktopOptions> parseOptions(const std::vector<std::string>& args,
                                           const DesktopOptions& defaults, std::string& error);

std::string usage();

}  // namespace stablestyle::desktop
