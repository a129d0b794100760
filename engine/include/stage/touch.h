#pragma once
// Input values: a touch (design-space location), key codes and accelerometer readings.

#include "stage/geometry.h"

namespace stage {

enum class TouchPhase { began, moved, ended, cancelled };

struct Touch {
  int id = 0;
  Vec2 location;          // world (design) coordinates
  Vec2 startLocation;     // where it began
  Vec2 previousLocation;  // the location of the event before
  Vec2 getLocation() const { return location; }
};

// Key codes: back and escape are one key (6), backspace is 7; other keys carry their own code.
enum class KeyCode : int {
  none = 0,
  back = 6,
  escape = 6,
  backspace = 7,
};

struct Acceleration {
  double x = 0, y = 0, z = 0;
  double timestamp = 0;
};

}  // namespace stage
