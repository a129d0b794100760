// StderrCapture: file descriptor 2 borrowed by a temporary file.

#include "sdl/stderr_capture.h"

#include <unistd.h>

namespace stage::sdl {

// Keeps a duplicate of descriptor 2 while the original points at the temporary file; a non-null
// file_ marks a running capture, so finish() does its work once and the destructor may call it
// again.
StderrCapture::StderrCapture() {
  std::fflush(stderr);
  file_ = std::tmpfile();
  if (!file_) return;
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    std::fclose(file_);
    file_ = nullptr;
  }
}

StderrCapture::~StderrCapture() { finish(); }

std::vector<std::string> StderrCapture::finish() {
  std::vector<std::string> lines;
  if (!file_) return lines;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  // The writes through descriptor 2 moved the offset it shares with file_, so reading must go back
  // to the start.
  std::rewind(file_);
  std::string line;
  for (int c = std::fgetc(file_);; c = std::fgetc(file_)) {
    if (c == EOF || c == '\n') {
      // "a\n\nb" gives "a" and "b": EOF ends the last line too.
      if (!line.empty()) lines.push_back(line);
      line.clear();
      if (c == EOF) break;
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  std::fclose(file_);
  file_ = nullptr;
  return lines;
}

}  // namespace stage::sdl
