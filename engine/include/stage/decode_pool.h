#pragma once
// Pictures decoded ahead of their first draw on a few worker threads:
//   - submit(path) queues a decode (ImageDecoder::decode, which is pure) and returns its job;
//     jobs start in the order submitted, but those given to putFirst(jobs) before all others
//     still queued (the pictures of a frame about to be drawn before those made for later);
//   - take(job) on the frame thread gives the pixels: a job no worker has started yet is
//     decoded right there (the frame never waits behind the queue), a running one is waited
//     for;
//   - cancel(job) drops a job nobody needs any more, if no worker has started it;
//   - a pool of zero workers decodes everything in take, as if there were no pool;
//   - `afterDecode`, when given, is applied to each picture decoded, where it was decoded (a
//     renderer puts the pixels in its upload order there).
// Leaves out: uploading pixels (the renderer does that on the frame thread), priorities.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "stage/ports.h"

namespace stage {

class DecodePool {
 public:
  class Job;
  // Workers for a machine with `cores` cores: one core stays with the frame thread, at most
  // four decode.
  static int workersFor(unsigned cores);

  DecodePool(ImageDecoder& decoder, int workers, std::function<void(Image&)> afterDecode = {});
  // Finishes the decodes that run and drops the queued ones.
  ~DecodePool();
  DecodePool(const DecodePool&) = delete;
  DecodePool& operator=(const DecodePool&) = delete;

  std::shared_ptr<Job> submit(const std::string& path);
  // Moves the jobs among `jobs` still queued to the front of the queue, in their order.
  void putFirst(const std::vector<std::shared_ptr<Job>>& jobs);
  std::optional<Image> take(Job& job);
  static void cancel(Job& job);
  // A worker has finished the job: take gives its pixels without waiting.
  static bool isDone(const Job& job);
  int workers() const { return static_cast<int>(threads_.size()); }

 private:
  void work();
  std::optional<Image> decode(const std::string& path);

  ImageDecoder& decoder_;
  std::function<void(Image&)> afterDecode_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace stage
