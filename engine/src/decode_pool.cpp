// DecodePool: a queue of decodes, each claimed once, by a worker or by the frame thread that
// needs it first.

#include "stage/decode_pool.h"

#include <algorithm>
#include <atomic>

namespace stage {

// Submitted jobs wait in a queue guarded by mutex_, while each job's atomic state decides who
// decodes it: whoever moves it out of queued first. A worker leaves the picture in the job and
// wakes whoever waits for it; take returns its own decode directly. Jobs claimed elsewhere may
// stay in the queue until a worker pops and skips them.
class DecodePool::Job {
 public:
  explicit Job(std::string file) : path(std::move(file)) {}
  enum State { queued, running, done, cancelled };
  // Moves a queued job to `to`; false when someone else claimed or cancelled it first.
  bool claim(State to) {
    int expected = queued;
    return state.compare_exchange_strong(expected, to);
  }
  void finish(std::optional<Image> decoded) {
    std::lock_guard lock(mutex);
    image = std::move(decoded);
    // Set under the mutex and after the image, so a waiter can neither miss the wake-up nor see
    // done without the result.
    state = done;
    ready.notify_all();
  }

  const std::string path;
  std::atomic<int> state{queued};
  std::mutex mutex;
  std::condition_variable ready;
  std::optional<Image> image;  // set once state is done
};

// Leaves one core for the frame thread: 8 cores give 4 workers, 2 give 1, and 1 or 0 give none.
int DecodePool::workersFor(unsigned cores) { return std::clamp(static_cast<int>(cores) - 1, 0, 4); }

DecodePool::DecodePool(ImageDecoder& decoder, int workers, std::function<void(Image&)> afterDecode)
    : decoder_(decoder), afterDecode_(std::move(afterDecode)) {
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

DecodePool::~DecodePool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Drops waiting jobs; a decode already running is finished before its thread joins.
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

std::shared_ptr<DecodePool::Job> DecodePool::submit(const std::string& path) {
  auto job = std::make_shared<Job>(path);
  if (threads_.empty()) return job;  // decoded by take
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
  }
  wake_.notify_one();
  return job;
}

void DecodePool::putFirst(const std::vector<std::shared_ptr<Job>>& jobs) {
  if (jobs.empty()) return;
  std::lock_guard lock(mutex_);
  std::deque<std::shared_ptr<Job>> rest;
  for (auto& queued : queue_) {
    if (std::find(jobs.begin(), jobs.end(), queued) == jobs.end()) rest.push_back(queued);
  }
  std::deque<std::shared_ptr<Job>> first;
  for (const auto& job : jobs) {
    const bool queued = std::find(queue_.begin(), queue_.end(), job) != queue_.end();
    // Jobs no longer queued are ignored and repeats count once: queue a, b, c with jobs c, x, c, a
    // becomes c, a, b.
    if (queued && std::find(first.begin(), first.end(), job) == first.end()) first.push_back(job);
  }
  first.insert(first.end(), rest.begin(), rest.end());
  queue_ = std::move(first);
}

// Take a job once, and not after cancelling it, or the wait may never end.
std::optional<Image> DecodePool::take(Job& job) {
  if (job.claim(Job::running)) return decode(job.path);
  std::unique_lock lock(job.mutex);
  job.ready.wait(lock, [&] { return job.state == Job::done; });
  return std::move(job.image);
}

// Has no effect once a decode has begun.
void DecodePool::cancel(Job& job) { job.claim(Job::cancelled); }

bool DecodePool::isDone(const Job& job) { return job.state == Job::done; }

std::optional<Image> DecodePool::decode(const std::string& path) {
  std::optional<Image> image = decoder_.decode(path);
  // Runs on whichever thread decoded, so the callback must suit workers too.
  if (image && afterDecode_) afterDecode_(*image);
  return image;
}

void DecodePool::work() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    if (job->claim(Job::running)) job->finish(decode(job->path));
  }
}

}  // namespace stage
