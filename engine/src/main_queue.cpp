// The main-thread queue: posts from any thread, drained in order on the main thread. Work
// posted while draining runs at the next drain.

#include "stage/main_queue.h"

namespace stage {

void MainQueue::post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(fn));
}

std::size_t MainQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(items_);
  }
  for (auto& fn : batch) fn();
  return batch.size();
}

bool MainQueue::empty() const {
  std::lock_guard lock(mutex_);
  return items_.empty();
}

}  // namespace stage
