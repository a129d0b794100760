// Reporter: held-back and once-only backend reports.

#include "stage/reporter.h"

namespace stage {

// Held reports reach the new sink in the order they came; an empty sink leaves them held.
void Reporter::attach(Sink sink) {
  sink_ = std::move(sink);
  if (!sink_) return;
  for (auto& [level, text] : pending_) sink_(level, text);
  pending_.clear();
}

void Reporter::report(LogLevel level, std::string text) {
  if (sink_) {
    sink_(level, text);
  } else {
    pending_.emplace_back(level, std::move(text));
  }
}

void Reporter::reportOnce(const std::string& key, LogLevel level, std::string text) {
  // The key counts as seen even when its report is only held.
  if (seen_.insert(key).second) report(level, std::move(text));
}

}  // namespace stage
