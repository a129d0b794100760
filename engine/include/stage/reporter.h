#pragma once
// What a backend cannot do, reported instead of hidden:
//   - holds reports until a sink is attached (the stage's log exists only once the platform
//     has been handed to it), then passes them on as they come;
//   - reportOnce: one line per key however often the problem recurs.
// Leaves out: formatting and levels beyond the port's LogLevel.

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stage/ports.h"

namespace stage {

class Reporter {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;
  // Delivers what was held back, then every later report.
  void attach(Sink sink);
  void report(LogLevel level, std::string text);
  // Reports `text` only the first time `key` comes up.
  void reportOnce(const std::string& key, LogLevel level, std::string text);

 private:
  Sink sink_;
  std::vector<std::pair<LogLevel, std::string>> pending_;
  std::set<std::string> seen_;
};

}  // namespace stage
