// ShotWriter: a short queue of shots taken by one or two writer threads, frame buffers moved
// rather than copied.

#include "shot_writer.h"

#include <algorithm>

namespace stablestyle::desktop {

ShotWriter::ShotWriter(int writers) {
  for (int i = 0; i < std::max(writers, 1); ++i) threads_.emplace_back([this] { work(); });
}

ShotWriter::~ShotWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void ShotWriter::submit(const std::string& path, int line) {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() + writing_ < kMostQueued; });
    waiting_.push_back({std::move(spare_), path, line, submitted_++});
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
  changed_.wait(lock, [this] { return waiting_.empty() && writing_ == 0; });
  return failure_;
}

// Takes the oldest waiting shot and writes it while the caller may queue more; stops once
// nothing waits and the writer is stopping.
void ShotWriter::work() {
  stage::PngEncoder encoder;  // the thread's own
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
    if (waiting_.empty()) return;
    Shot shot = std::move(waiting_.front());
    waiting_.pop_front();
    ++writing_;
    lock.unlock();
    write(shot, encoder);
    lock.lock();
    --writing_;
    written_.push_back(std::move(shot.frame));
    changed_.notify_all();
  }
}

void ShotWriter::write(const Shot& shot, stage::PngEncoder& encoder) {
  const stage::FramePixels& f = shot.frame;
  const std::string_view png = encoder.encodeXrgb(
      f.xrgb.data(), f.width, f.height, static_cast<std::size_t>(f.width) * sizeof(std::uint32_t));
  std::string reason;
  if (stage::writeEncodedPng(shot.path, png, f.width, f.height, reason)) return;
  std::lock_guard lock(mutex_);
  if (!failure_ || shot.number < failedNumber_) {
    failure_ = Failure{shot.line, shot.path, reason};
    failedNumber_ = shot.number;
  }
}

}  // namespace stablestyle::desktop
