// The decode pool: every job gives the decoder's pixels once, whoever decodes it; the frame
// thread decodes a job no worker has started instead of waiting behind the queue; cancelled
// and still queued jobs are never decoded; jobs put first start first; the pool's step after
// each decode runs wherever the decode ran.

#include "stage/decode_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// Pixels made from the path; a path in `held` blocks its decode until release().
class FakeDecoder : public stage::ImageDecoder {
 public:
  std::optional<stage::Size> size(const std::string&) override { return stage::Size{1, 1}; }
  // Count, order and thread are recorded before the wait, so a test can see that a held decode has
  // started. The wait gives up mutex_, so other paths can decode meanwhile and release() can get
  // in.
  std::optional<stage::Image> decode(const std::string& path) override {
    std::unique_lock lock(mutex_);
    ++decodes_[path];
    order_.push_back(path);
    threads_[path] = std::this_thread::get_id();
    started_.notify_all();
    // A path that is not held passes at once. The condition is checked again on every wake-up,
    // because releasing one path wakes the decodes of all held ones.
    released_.wait(lock, [&] { return !held_.contains(path); });
    return pixelsOf(path);
  }
  // One pixel per character, with the character as red: "next.png" gives 8x1 pixels, the first
  // being 'n', 1, 2, 255. Different paths thus give different pixels, and a mixed-up result shows.
  static stage::Image pixelsOf(const std::string& path) {
    stage::Image image;
    image.width = static_cast<int>(path.size());
    image.height = 1;
    for (char c : path) image.rgba.insert(image.rgba.end(), {std::uint8_t(c), 1, 2, 255});
    image.opaque = true;
    return image;
  }
  // Must come before the path is submitted: a decode already past its wait is not stopped.
  void hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_.insert(path);
  }
  void release(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_.erase(path);
    released_.notify_all();
  }
  // Returns at once if the path was decoded earlier. There is no time limit, so a path that never
  // starts hangs the test.
  void waitUntilStarted(const std::string& path) {
    std::unique_lock lock(mutex_);
    started_.wait(lock, [&] { return decodes_.contains(path); });
  }
  int decodes(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Looked up before indexing, because operator[] would insert a zero entry and
    // waitUntilStarted() takes any entry as a started decode.
    return decodes_.contains(path) ? decodes_[path] : 0;
  }
  std::vector<std::string> order() {
    std::lock_guard lock(mutex_);
    return order_;
  }
  std::thread::id threadOf(const std::string& path) {
    std::lock_guard lock(mutex_);
    return threads_[path];
  }

 private:
  // Guards all the records below, which worker threads and the test thread both touch.
  std::mutex mutex_;
  std::condition_variable started_, released_;
  std::set<std::string> held_;
  std::map<std::string, int> decodes_;
  std::map<std::string, std::thread::id> threads_;
  std::vector<std::string> order_;
};

void expectPixelsOf(const std::optional<stage::Image>& image, const std::string& path) {
  // Leaves only this helper on failure; the calling test goes on.
  ASSERT_TRUE(image) << path;
  EXPECT_EQ(image->rgba, FakeDecoder::pixelsOf(path).rgba) << path;
  EXPECT_EQ(image->width, static_cast<int>(path.size()));
}

TEST(DecodePool, EveryJobGivesTheDecodersPixelsOnceWhoeverDecodesIt) {
  // With 0 workers, every decode has to happen inside take().
  for (const int workers : {0, 1, 3}) {
    SCOPED_TRACE(workers);
    FakeDecoder decoder;
    stage::DecodePool pool(decoder, workers);
    EXPECT_EQ(pool.workers(), workers);
    std::vector<std::pair<std::string, std::shared_ptr<stage::DecodePool::Job>>> jobs;
    for (int i = 0; i < 60; ++i) {
      const std::string path = "picture-" + std::to_string(i) + ".png";
      jobs.emplace_back(path, pool.submit(path));
    }
    for (auto& [path, job] : jobs) {
      expectPixelsOf(pool.take(*job), path);
      EXPECT_EQ(decoder.decodes(path), 1) << path;
    }
  }
}

TEST(DecodePool, TheFrameThreadDecodesAJobNoWorkerHasStarted) {
  FakeDecoder decoder;
  decoder.hold("busy.png");
  stage::DecodePool pool(decoder, 1);
  const auto busy = pool.submit("busy.png");
  decoder.waitUntilStarted("busy.png");  // the only worker is stuck on it
  const auto next = pool.submit("next.png");
  expectPixelsOf(pool.take(*next), "next.png");
  EXPECT_EQ(decoder.threadOf("next.png"), std::this_thread::get_id());
  // take() below blocks this thread until the held decode ends, so the release has to come from
  // another one.
  std::thread releaser([&] { decoder.release("busy.png"); });
  expectPixelsOf(pool.take(*busy), "busy.png");  // waits for the worker's decode
  releaser.join();
  EXPECT_NE(decoder.threadOf("busy.png"), std::this_thread::get_id());
  EXPECT_EQ(decoder.decodes("busy.png"), 1);
  EXPECT_EQ(decoder.decodes("next.png"), 1);
}

TEST(DecodePool, CancelledAndStillQueuedJobsAreNeverDecoded) {
  FakeDecoder decoder;
  decoder.hold("busy.png");
  {
    // The inner block destroys the pool before the counts are read, so no decode can still change
    // them.
    stage::DecodePool pool(decoder, 1);
    const auto busy = pool.submit("busy.png");
    decoder.waitUntilStarted("busy.png");
    const auto dropped = pool.submit("dropped.png");
    const auto wanted = pool.submit("wanted.png");
    const auto queued = pool.submit("queued.png");
    // The only worker is still held here, so this job is certainly still queued when it is
    // cancelled.
    stage::DecodePool::cancel(*dropped);
    decoder.release("busy.png");
    expectPixelsOf(pool.take(*wanted), "wanted.png");
    // The pool goes with "queued.png" possibly still waiting: it finishes what runs and
    // drops the rest.
  }
  EXPECT_EQ(decoder.decodes("dropped.png"), 0);
  // 0 or 1: the worker may pick it up after "wanted.png", before the pool is destroyed.
  EXPECT_LE(decoder.decodes("queued.png"), 1);
  EXPECT_EQ(decoder.decodes("busy.png"), 1);
}

TEST(DecodePoolSize, OneCoreStaysWithTheFrameThreadAndAtMostFourDecode) {
  // One less than the cores, capped at 4: 5 cores give 4 workers, and 15 also give 4. An unknown
  // count, reported as 0, gives none.
  const std::pair<unsigned, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {5, 4}, {15, 4}};
  for (const auto& [cores, workers] : cases) {
    EXPECT_EQ(stage::DecodePool::workersFor(cores), workers) << cores << " cores";
  }
}

TEST(DecodePool, JobsPutFirstStartBeforeTheRestStillQueued) {
  FakeDecoder decoder;
  decoder.hold("busy.png");
  stage::DecodePool pool(decoder, 1);
  const auto busy = pool.submit("busy.png");
  decoder.waitUntilStarted("busy.png");
  const auto later = pool.submit("later.png");
  const auto second = pool.submit("second.png");
  const auto first = pool.submit("first.png");
  // The queue goes from later, second, first to first, second, later.
  pool.putFirst({first, busy, second, first});  // a running job and repeats change nothing
  decoder.release("busy.png");
  // The last in the queue has started, so the order is complete. Calling take() sooner could
  // decode a queued job on this thread and change it.
  decoder.waitUntilStarted("later.png");
  EXPECT_EQ(decoder.order(),
            (std::vector<std::string>{"busy.png", "first.png", "second.png", "later.png"}));
  for (const auto& [job, path] : {std::pair{busy, "busy.png"},
                                  {later, "later.png"},
                                  {second, "second.png"},
                                  {first, "first.png"}}) {
    expectPixelsOf(pool.take(*job), path);
  }
}

TEST(DecodePool, TheStepAfterEachDecodeRunsOnceWhereverTheDecodeRan) {
  FakeDecoder decoder;
  decoder.hold("busy.png");
  std::atomic<int> steps = 0;
  stage::DecodePool pool(decoder, 1, [&](stage::Image& image) {
    // Green of the first pixel, which the decoder sets to 1, so 99 shows that the step ran.
    image.rgba[1] = 99;
    ++steps;
  });
  const auto onWorker = pool.submit("busy.png");
  decoder.waitUntilStarted("busy.png");
  const auto onFrameThread = pool.submit("next.png");
  const auto frameThreads = pool.take(*onFrameThread);  // no worker is free: decoded here
  decoder.release("busy.png");
  const auto workers = pool.take(*onWorker);
  ASSERT_TRUE(frameThreads && workers);
  EXPECT_EQ(decoder.threadOf("next.png"), std::this_thread::get_id());
  EXPECT_EQ(frameThreads->rgba[1], 99);
  EXPECT_EQ(workers->rgba[1], 99);
  // One step per job: taking a finished image does not run it again.
  EXPECT_EQ(steps, 2);
}

}  // namespace
