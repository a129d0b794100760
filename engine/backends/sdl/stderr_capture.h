#pragma once
// What libraries write straight to the process's stderr while one of these lives (ALSA's
// messages while SDL looks for an audio device that is not there), caught in a temporary file
// so that the backend can pass it to the log instead of the terminal:
//   - from construction, file descriptor 2 goes to an unnamed temporary file;
//   - finish() (or destruction) puts the old stderr back; finish() returns the lines caught.
// Leaves out: other threads' writes to stderr meanwhile are caught as well, so keep it short
// (the SDL audio uses it around opening the device only, while the run is being set up).

#include <cstdio>
#include <string>
#include <vector>

namespace stage::sdl {

class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Restores stderr and returns the non-empty lines written since construction (nothing when
  // the capture could not be set up).
  std::vector<std::string> finish();

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

}  // namespace stage::sdl
