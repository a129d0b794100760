#pragma once
// The trace as a JSON Lines file: one event a line, flushed as it is written so that the file
// is whole up to the last event even when the process dies.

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

 private:
  explicit TraceFile(std::ofstream out) : out_(std::move(out)) {}
  std::ofstream out_;
};

}  // namespace stablestyle::desktop
