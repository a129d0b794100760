#pragma once
// Work handed to the main thread by backends that run threads of their own; drained once a
// frame by the stage, in the order it was posted.

#include <functional>
#include <mutex>
#include <vector>

namespace stage {

class MainQueue {
 public:
  // Thread-safe.
  void post(std::function<void()> fn);
  // Runs everything posted so far (main thread); returns how many ran.
  std::size_t drain();
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> items_;
};

}  // namespace stage
