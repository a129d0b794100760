#pragma once
// The record of lookups that found nothing (a file, node, animation or picture). A miss is
// never a crash: the caller gets nothing back, one warning is logged and the trace gets a
// "missing" event, so a test can assert that a play-through missed nothing.

#include <string>
#include <utility>
#include <vector>

namespace stage {

class Log;
class Trace;

class MissingLookups {
 public:
  MissingLookups(Log& log, Trace& trace) : log_(log), trace_(trace) {}
  // kind: "file", "node", "animation", "picture" or "picture-too-large".
  void record(const std::string& kind, const std::string& name);
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
  void clear() { entries_.clear(); }

 private:
  Log& log_;
  Trace& trace_;
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace stage
