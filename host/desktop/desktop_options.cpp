// Parsing the program's options.

#include "desktop_options.h"

#include <charconv>
#include <map>

namespace stablestyle::desktop {
namespace {

using Field = std::string DesktopOptions::*;

// Options whose value is stored as plain text, each mapped to the string member that receives it.
// The same table decides which options are recognised and where their values go, so one new row is
// enough for parseOptions to accept another text option; the text in usage() is kept by hand.
const std::map<std::string, Field>& valueOptions() {
  static const std::map<std::string, Field> table = {
      {"--assets", &DesktopOptions::assets},
      {"--data", &DesktopOptions::data},
      {"--scene", &DesktopOptions::scene},
      {"--script", &DesktopOptions::script},
      {"--trace", &DesktopOptions::trace},
      {"--shots", &DesktopOptions::shots},
      {"--promotion-base", &DesktopOptions::promotionBase},
      {"--renderer", &DesktopOptions::renderer},
  };
  return table;
}

// from_chars skips no spaces and accepts no sign for an unsigned number, so " 7", "-1" and "" are
// refused. A number above 4294967295 gives an error code, and "12x" stops at the x, which the
// pointer test catches.
std::optional<std::uint32_t> parseSeed(const std::string& text) {
  std::uint32_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<DesktopOptions> parseOptions(const std::vector<std::string>& args,
                                           const DesktopOptions& defaults, std::string& error) {
  // Each option overwrites what was there before, so a repeated option keeps its last value and
  // one not given keeps its default.
  DesktopOptions o = defaults;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--no-render") {
      o.headless = true;
      o.noRender = true;
    } else if (a == "--parental-gate") {
      o.parentalGate = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seed" || valueOptions().contains(a)) {
      // The next argument is the value whatever it looks like: in "--trace --verbose" the trace
      // file is named "--verbose" and the verbose flag stays off.
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      const std::string& value = args[++i];
      if (a == "--seed") {
        o.seed = parseSeed(value);
        if (!o.seed) {
          error = "--seed needs a whole number from 0 to 4294967295, not \"" + value + "\"";
          return std::nullopt;
        }
      } else if (a == "--scene" && value.empty()) {
        // An empty scene name elsewhere means that no scene was asked for, so one given explicitly
        // is refused here rather than silently ignored.
        error = "--scene needs the name of a screen";
        return std::nullopt;
      } else {
        // at() cannot throw here: the outer condition found the name in the table, and --seed,
        // which is not in it, was handled above.
        o.*valueOptions().at(a) = value;
      }
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  // Tested after the loop, so the default is checked as well and only the last --renderer counts.
  // A bad value fails the parse even when --help was given.
  if (o.renderer != "sdl" && o.renderer != "gles") {
    error = "--renderer is sdl or gles, not \"" + o.renderer + "\"";
    return std::nullopt;
  }
  return o;
}

std::string usage() {
  return "usage: stablestyle [options]\n"
         "  --headless            no window: virtual time, as fast as the machine allows\n"
         "  --no-render           headless without a renderer (captures and shots fail)\n"
         "  --assets DIR          asset root\n"
         "  --data DIR            writable directory: settings, downloads, captures\n"
         "  --scene NAME          start at a screen instead of the splash (demo: the built-in\n"
         "                        demonstration scene)\n"
         "  --seed N              seed of the game's random choices\n"
         "  --script FILE         run a driver script (see docs/driver.md)\n"
         "  --trace FILE          write the trace as JSON Lines\n"
         "  --shots DIR           where the script's shots go\n"
         "  --promotion-base URL  base address of the promotion server\n"
         "  --renderer sdl|gles   the window's renderer: SDL's (default) or OpenGL ES 2, the\n"
         "                        phone's (headless runs draw with the software renderer)\n"
         "  --parental-gate       a grown-up's question before a link leaves the game (stored\n"
         "                        as the setting \"parentalGate\")\n"
         "  --verbose             the game's debug log lines on stderr too (also when the\n"
         "                        environment variable STABLESTYLE_VERBOSE is set, not 0)\n";
}

}  // namespace stablestyle::desktop
