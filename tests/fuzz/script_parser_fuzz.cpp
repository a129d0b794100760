// Feeds arbitrary bytes to the driver script parser: it must either give commands that keep
// the promises the driver relies on, or name the line and the problem; it must never crash,
// hang or throw.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script_parser.h"

namespace {

using stablestyle::desktop::CommandKind;
using stablestyle::desktop::ScriptCommand;
using stablestyle::desktop::ScriptPoint;

void check(bool promise) {
  // Unlike assert(), abort() also stops a build with NDEBUG, and the fuzzer reports it as a crash
  // on the current input.
  if (!promise) std::abort();
}

void checkPoint(const ScriptPoint& p) {
  if (p.isNode()) {
    // No path segment may be empty: "row/btn1" passes, while "/row", "row/" and "row//btn1" abort.
    check(p.node.front() != '/' && p.node.back() != '/' && p.node.find("//") == std::string::npos);
  } else {
    check(!std::isnan(p.xy.x) && !std::isnan(p.xy.y));
  }
}

void checkCommand(const ScriptCommand& c) {
  switch (c.kind) {
    case CommandKind::wait:
      // NaN fails the first comparison and infinity the second test; a wait of 0 is accepted.
      check(c.seconds >= 0 && std::isfinite(c.seconds));
      break;
    case CommandKind::frames:
      check(c.count >= 0);
      break;
    case CommandKind::down:
    case CommandKind::move:
    case CommandKind::tap:
      checkPoint(c.p1);
      break;
    case CommandKind::drag:
    case CommandKind::rub:
      checkPoint(c.p1);
      checkPoint(c.p2);
      check(c.count >= 1);
      break;
    case CommandKind::key:
      check(stablestyle::desktop::keyCodeForName(c.word) == c.keyCode);
      break;
    case CommandKind::shot:
      // More than four characters means that ".png" alone is refused, and testing the size first
      // keeps front() off an empty string. Any ".." is refused, even inside a name such as
      // "a..b.png".
      check(c.word.size() > 4 && c.word.ends_with(".png") && c.word.front() != '/' &&
            c.word.find("..") == std::string::npos);
      break;
    case CommandKind::store:
      check(!c.word.empty());
      break;
    case CommandKind::up:
    case CommandKind::cancel:
    case CommandKind::background:
    case CommandKind::foreground:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  stablestyle::desktop::ScriptError error;
  const auto script = stablestyle::desktop::parseScript(text, error);
  if (!script) {
    // Rejecting the input is a valid outcome as long as the error has a message and a line number
    // counted from 1.
    check(error.line >= 1 && !error.message.empty());
    return 0;
  }
  int previous = 0;
  for (const ScriptCommand& c : *script) {
    check(c.line > previous);
    previous = c.line;
    checkCommand(c);
  }
  return 0;
}
