#pragma once
// Headless runs go on virtual time, as fast as the machine allows: if HTTP requests and
// downloads ran alongside, the frame in which a completion arrived, and the order of two
// completions, would depend on the machine and the network, and no two runs would trace alike.
// The gated transports hold each completion back; before each headless frame the loop settles
// the gate: it waits until no transfer is in flight and hands the completions on in the order
// the transfers were started. So a transfer takes no stage time and arrives in the next frame.
// A transfer that is still running when a settle's limit passes is waited for no more: later
// frames go on without it, as a window's do, and its completion is handed on in the first
// settle after it arrives.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "stage/ports.h"

namespace stablestyle::desktop {

class TransferGate {
 public:
  // A transfer starts; returns its number.
  std::uint64_t begin();
  // Transfer `number` is done; `handOn` delivers its result (any thread).
  void complete(std::uint64_t number, std::function<void()> handOn);
  // Waits until no transfer that is waited for is in flight (at most `limit`), then hands on
  // every completed transfer in the order they began. False when `limit` passed with such
  // transfers still running: those are waited for no more. While it waits it calls
  // `whileWaiting` (when given) as long as that finds work to do (returns true), looking again
  // at least every kIdleLook otherwise; the work never delays the hand-on by more than one call.
  bool settle(std::chrono::milliseconds limit, const std::function<bool()>& whileWaiting = {});
  static constexpr std::chrono::milliseconds kIdleLook{1};

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  bool waitedForAll() const { return running_.size() == givenUp_.size(); }

  std::set<std::uint64_t> running_;  // begun, not complete
  std::set<std::uint64_t> givenUp_;  // running, no longer waited for
  std::uint64_t next_ = 0;
  std::map<std::uint64_t, std::function<void()>> completed_;
};

class GatedHttpTransport : public stage::HttpTransport {
 public:
  GatedHttpTransport(std::unique_ptr<stage::HttpTransport> inner,
                     std::shared_ptr<TransferGate> gate)
      : inner_(std::move(inner)), gate_(std::move(gate)) {}
  void get(const std::string& url, int connectTimeoutSeconds,
           std::function<void(stage::HttpResult)> done) override;

 private:
  std::unique_ptr<stage::HttpTransport> inner_;
  std::shared_ptr<TransferGate> gate_;
};

class GatedDownloadTransport : public stage::DownloadTransport {
 public:
  GatedDownloadTransport(std::unique_ptr<stage::DownloadTransport> inner,
                         std::shared_ptr<TransferGate> gate)
      : inner_(std::move(inner)), gate_(std::move(gate)) {}
  void download(const std::string& url, const std::string& path, int connectTimeoutSeconds,
                std::function<void(stage::DownloadResult)> done) override;

 private:
  std::unique_ptr<stage::DownloadTransport> inner_;
  std::shared_ptr<TransferGate> gate_;
};

}  // namespace stablestyle::desktop
