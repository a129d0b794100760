#pragma once
// An X display of its own for a test: Xvfb started on a free display number (it reports the
// number when it is ready), DISPLAY pointed at it, and programs started on it (a window
// manager); all of them stopped with the object.

#include <sys/types.h>

#include <string>
#include <vector>

namespace stagetest {

class VirtualDisplay {
 public:
  // A screen of width x height pixels. ok() is false when Xvfb cannot be started.
  VirtualDisplay(int width, int height);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ok() const { return !name_.empty(); }
  // ":N", also set as DISPLAY in this process's environment.
  const std::string& name() const { return name_; }
  // Starts `command` (found on PATH) on the display, its output dropped; false when it cannot
  // be started. It is stopped with the display.
  bool start(const std::vector<std::string>& command);

 private:
  std::vector<pid_t> children_;  // the server first
  std::string name_;
};

}  // namespace stagetest
