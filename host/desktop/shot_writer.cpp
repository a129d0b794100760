// ShotWriter: one thread, a short queue of shots, frame buffers moved rather than copied.

#include "shot_writer.h"

namespace stablestyle::desktop {

ShotWriter::ShotWriter() : thread_([this] { work(); }) {}

ShotWriter::~ShotWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ShotWriter::submit(const std::string& path, int line) {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.size() < kMostQueued; });
    queue_.push_back({std::move(spare_), path, line});
    spare_ = {};
    if (!written_.empty()) {
      spare_ = std::move(written_.back());
      written_.pop_back();
    }
  }
  changed_.notify_all();
}

bool ShotWriter::failed() const {
  std::lock_guard lock(mutex_);
  return failure_.has_value();
}

std::optional<ShotWriter::Failure> ShotWriter::finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty(); });
  return failure_;
}

// Writes the queue's front shot while the caller may queue more behind it (a deque keeps its
// elements in place as it grows at the back); stops once the queue is empty and stopping.
void ShotWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;
    const Shot& shot = queue_.front();
    lock.unlock();
    write(shot);
    lock.lock();
    written_.push_back(std::move(queue_.front().frame));
    queue_.pop_front();
    changed_.notify_all();
  }
}

void ShotWriter::write(const Shot& shot) {
  const stage::FramePixels& f = shot.frame;
  const std::string_view png = encoder_.encodeXrgb(
      f.xrgb.data(), f.width, f.height, static_cast<std::size_t>(f.width) * sizeof(std::uint32_t));
  std::string reason;
  if (stage::writeEncodedPng(shot.path, png, f.width, f.height, reason)) return;
  std::lock_guard lock(mutex_);
  if (!failure_) failure_ = Failure{shot.line, shot.path, reason};
}

}  // namespace stablestyle::desktop
