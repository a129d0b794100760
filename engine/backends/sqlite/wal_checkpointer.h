#pragma once
// Checkpoints of a WAL database on a thread of its own, so that the thread writing to the
// database never waits on a checkpoint's disk syncs:
//   - a connection of its own, opened on its thread at the first request;
//   - passive checkpoints (they never block the writer, nor wait for it);
//   - requests that come while one runs fold into one more run.
// Leaves out: reporting failures (a failed checkpoint leaves the WAL longer; the next request
// or the last connection's close checkpoints it).

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace stage::sqlite {

class WalCheckpointer {
 public:
  explicit WalCheckpointer(std::string path) : path_(std::move(path)) {}
  // Waits for a running checkpoint, then closes the thread's connection.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for a checkpoint soon; returns at once (starts the thread the first time).
  void request();
  // Checkpoints completed so far.
  std::size_t completed() const { return completed_.load(); }

 private:
  void run();

  std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false, stopping_ = false;
  std::atomic<std::size_t> completed_{0};
  std::thread thread_;
};

}  // namespace stage::sqlite
