// ShotWriter: one thread, one shot in flight, the frame buffers swapped rather than copied.

#include "shot_writer.h"

namespace stablestyle::desktop {

ShotWriter::ShotWriter() : thread_([this] { work(); }) {}

ShotWriter::~ShotWriter() {
  {
    std::unique_lock lock(mutex_);
    waitUntilIdle(lock);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ShotWriter::waitUntilIdle(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !busy_; });
}

void ShotWriter::submit(const std::string& path, int line) {
  {
    std::unique_lock lock(mutex_);
    waitUntilIdle(lock);
    std::swap(spare_, queued_);
    path_ = path;
    line_ = line;
    busy_ = true;
  }
  changed_.notify_all();
}

bool ShotWriter::failed() const {
  std::lock_guard lock(mutex_);
  return failure_.has_value();
}

std::optional<ShotWriter::Failure> ShotWriter::finish() {
  std::unique_lock lock(mutex_);
  waitUntilIdle(lock);
  return failure_;
}

void ShotWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (!busy_) return;
    const std::string path = path_;
    const int line = line_;
    lock.unlock();
    const std::string_view png =
        encoder_.encodeXrgb(queued_.xrgb.data(), queued_.width, queued_.height,
                            static_cast<std::size_t>(queued_.width) * sizeof(std::uint32_t));
    std::string reason;
    const bool written = stage::writeEncodedPng(path, png, queued_.width, queued_.height, reason);
    lock.lock();
    if (!written && !failure_) failure_ = Failure{line, path, reason};
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace stablestyle::desktop
