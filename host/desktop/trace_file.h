#pragma once
// The trace as a JSON Lines file: one event a line, flushed as it is written so that the file
// is whole up to the last event even when the process dies. A write that fails (a full disk) is
// remembered, nothing is written after it, and the program says so and exits non-zero: a cut
// trace never ends a run that reports success.

#include <fstream>
#include <memory>
#include <string>

#include "stage/trace.h"

namespace stablestyle::desktop {

class TraceFile {
 public:
  // Null, with `error` set, when the file cannot be created.
  static std::unique_ptr<TraceFile> open(const std::string& path, std::string& error);
  void write(const stage::TraceEvent& event);
  // True once a write has failed.
  bool failed() const { return failed_; }
  const std::string& path() const { return path_; }

 private:
  TraceFile(std::ofstream out, std::string path) : out_(std::move(out)), path_(std::move(path)) {}
  std::ofstream out_;
  std::string path_;
  bool failed_ = false;
};

}  // namespace stablestyle::desktop
