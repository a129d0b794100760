#pragma once
// The wall clock of the machine (std::chrono::system_clock), for the desktop window and the
// phone.

#include <chrono>

#include "stage/ports.h"

namespace stage {

class SystemWallClock : public WallClock {
 public:
  double now() const override {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
  }
};

}  // namespace stage
