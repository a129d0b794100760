#pragma once
// One command of a driver script (docs/driver.md), as the parser leaves it for the driver.

#include <string>
#include <vector>

#include "stage/geometry.h"
#include "stage/ports.h"

namespace stablestyle::desktop {

// `X Y` in design points, or `@NAME` / `@A/B/C` resolved when the command uses it.
struct ScriptPoint {
  stage::Vec2 xy;
  std::string node;  // empty for coordinates; the text after '@' otherwise
  bool isNode() const { return !node.empty(); }
  std::string text() const;
};

enum class CommandKind {
  wait,        // seconds
  frames,      // count
  down,        // p1
  move,        // p1
  up,          //
  cancel,      //
  tap,         // p1
  drag,        // p1, p2, count (steps)
  rub,         // p1, p2, count (moves)
  key,         // keyCode, word
  background,  //
  foreground,  //
  shot,        // word (file name)
  store,       // word (key), value
};

struct ScriptCommand {
  CommandKind kind = CommandKind::frames;
  int line = 0;
  double seconds = 0;
  long count = 0;
  ScriptPoint p1, p2;
  int keyCode = 0;
  std::string word;
  stage::SettingValue value;
};

using Script = std::vector<ScriptCommand>;

struct ScriptError {
  int line = 0;
  std::string message;
};

}  // namespace stablestyle::desktop
