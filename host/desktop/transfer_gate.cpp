// TransferGate and the gated transports.

#include "transfer_gate.h"

#include <algorithm>
#include <vector>

namespace stablestyle::desktop {

// Each gated transport takes a number before it starts the inner transfer and wraps the caller's
// callback, so that the inner completion only stores it under that number. The callback itself
// runs later, inside settle and on the thread that calls settle. One mutex guards the gate's
// state, and settle releases it while it calls outside code.
std::uint64_t TransferGate::begin() {
  std::lock_guard lock(mutex_);
  running_.insert(next_);
  return next_++;
}

void TransferGate::complete(std::uint64_t number, std::function<void()> handOn) {
  std::lock_guard lock(mutex_);
  completed_.emplace(number, std::move(handOn));
  running_.erase(number);
  // Dropped from both sets, so givenUp_ stays a subset of running_ and waitedForAll may compare
  // sizes alone: running {3, 5} with given up {3} still waits for 5.
  givenUp_.erase(number);
  if (waitedForAll()) idle_.notify_all();
}

bool TransferGate::settle(std::chrono::milliseconds limit,
                          const std::function<bool()>& whileWaiting) {
  std::vector<std::function<void()>> ready;
  bool idle = false;
  {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    while (!(idle = waitedForAll()) && std::chrono::steady_clock::now() < deadline) {
      // Unlocked so that complete can get in from other threads while the work runs.
      lock.unlock();
      const bool worked = whileWaiting && whileWaiting();
      lock.lock();
      if (worked) continue;
      const auto look = whileWaiting
                            ? std::min(deadline, std::chrono::steady_clock::now() + kIdleLook)
                            : deadline;
      idle_.wait_until(lock, look, [this] { return waitedForAll(); });
    }
    // Replaces the set: transfers given up on earlier and still running are in running_ too.
    if (!idle) givenUp_ = running_;
    for (auto& [number, handOn] : completed_) ready.push_back(std::move(handOn));
    completed_.clear();
  }
  // Outside the lock, so a callback may start another transfer; begin would deadlock otherwise.
  for (auto& handOn : ready) handOn();
  return idle;
}

void GatedHttpTransport::get(const std::string& url, int connectTimeoutSeconds,
                             std::function<void(stage::HttpResult)> done) {
  const std::uint64_t number = gate_->begin();
  inner_->get(url, connectTimeoutSeconds,
              [gate = gate_, number, done = std::move(done)](stage::HttpResult result) mutable {
                gate->complete(number, [done = std::move(done), r = std::move(result)]() mutable {
                  done(std::move(r));
                });
              });
}

void GatedDownloadTransport::download(const std::string& url, const std::string& path,
                                      int connectTimeoutSeconds,
                                      std::function<void(stage::DownloadResult)> done) {
  const std::uint64_t number = gate_->begin();
  inner_->download(
      url, path, connectTimeoutSeconds,
      [gate = gate_, number, done = std::move(done)](stage::DownloadResult result) mutable {
        gate->complete(number, [done = std::move(done), r = std::move(result)]() mutable {
          done(std::move(r));
        });
      });
}

}  // namespace stablestyle::desktop
