#pragma once
// The trace lines a run keeps until the activity takes them (nativeTakeTrace): at most
// kKeptLines; once full, the oldest line goes for each new one, and the next take begins with
// a line that says how many went ({"ev":"trace-dropped","count":N}), so an activity that never
// asks keeps a bounded amount of memory.

#include <cstddef>
#include <deque>
#include <string>

namespace stage::android {

class TraceLines {
 public:
  static constexpr std::size_t kKeptLines = 10000;
  void add(std::string line);
  // Every line kept, each ending in a newline, and forgets them.
  std::string take();
  std::size_t size() const { return lines_.size(); }

 private:
  std::deque<std::string> lines_;
  std::size_t dropped_ = 0;
};

}  // namespace stage::android
