/*
 * Queues trace lines: add() counts each line it drops when full, and take() joins the rest and
 * starts the count again from zero.
 */
#include "trace_lines.h"

namespace stage::android {

void TraceLines::add(std::string line) {
  if (lines_.size() == kKeptLines) {
    lines_.pop_front();
    ++dropped_;
  }
  lines_.push_back(std::move(line));
}

std::string TraceLines::take() {
  std::string text;
  if (dropped_ > 0) {
    text = "{\"ev\":\"trace-dropped\",\"count\":" + std::to_string(dropped_) + "}\n";
  }
  for (const std::string& line : lines_) text += line + "\n";
  lines_.clear();
  dropped_ = 0;
  return text;
}

}  // namespace stage::android
