// The transfer worker when its multi handle fails, through the HTTP transport against a real
// server on 127.0.0.1 with libcurl's multi calls replaced: a failed perform answers every
// running request once as failed and the worker goes on with the next; a failed wait for the
// sockets is retried after a short pause, not in a busy loop, and the request still arrives.
// Each kind of failure is written to the log once, however often it happens.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "curl/curl_http_transport.h"
#include "support/http_test_server.h"

namespace {

using stagetest::HttpRoute;
using stagetest::HttpTestServer;

// The results of a transport's requests, as its worker thread delivers them.
class Answers {
 public:
  std::function<void(stage::HttpResult)> collect() {
    return [this](stage::HttpResult r) {
      std::lock_guard lock(mutex_);
      results_.push_back(std::move(r));
      arrived_.notify_all();
    };
  }
  // The first `count` results; fewer when they do not come within a generous bound.
  std::vector<stage::HttpResult> waitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return results_.size() >= count; });
    return results_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<stage::HttpResult> results_;
};

// The lines written to the log, from any thread.
class LogLines : public stage::LogSink {
 public:
  void write(stage::LogLevel, const std::string& text) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(text);
  }
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

HttpRoute heldRoute(const std::string& body) {
  HttpRoute route = stagetest::textRoute(body);
  route.held = true;
  return route;
}

TEST(CurlMultiFaults, AFailedPerformAnswersTheRunningRequestOnceAsFailed) {
  HttpTestServer server;
  server.route("/held", heldRoute("late"));
  server.route("/next", stagetest::textRoute("next"));
  std::atomic<bool> failNext{false};
  std::atomic<int> failed{0};
  stage::curl::MultiCalls calls;
  calls.perform = [&](CURLM* multi, int* running) {
    if (failNext.exchange(false)) {
      ++failed;
      return CURLM_OUT_OF_MEMORY;
    }
    return curl_multi_perform(multi, running);
  };
  Answers answers;
  LogLines log;
  stage::curl::CurlHttpTransport transport(stage::curl::kFeedLimits, &log, calls);
  // Two requests in turn, each held at the server when the worker's perform fails (at its next
  // round, at the latest when its wait times out).
  for (std::size_t round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    transport.get(server.url("/held"), 5, answers.collect());
    ASSERT_TRUE(server.waitForHeld(static_cast<int>(round)));
    failNext = true;
    const auto got = answers.waitFor(round);
    ASSERT_EQ(got.size(), round);
    EXPECT_EQ(failed, static_cast<int>(round));
    EXPECT_FALSE(got.back().ok);
    EXPECT_EQ(got.back().error, curl_easy_strerror(CURLE_OUT_OF_MEMORY));
    EXPECT_TRUE(got.back().body.empty());
  }
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "network: the transfer worker cannot drive its transfers: each "
                             "running one fails (Out of memory)"});

  // The failed requests are off the multi handle: their late answers reach no one, and the
  // worker runs the next request as usual.
  server.releaseHeld();
  transport.get(server.url("/next"), 5, answers.collect());
  const auto all = answers.waitFor(3);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(all[2].ok) << all[2].error;
  EXPECT_EQ(all[2].body, "next");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(answers.waitFor(3).size(), 3u) << "each failed request was answered once";
}

TEST(CurlMultiFaults, AFailedWaitIsRetriedAfterAPauseAndTheRequestStillArrives) {
  HttpTestServer server;
  server.route("/held", heldRoute("late"));
  std::atomic<bool> failing{true};
  std::atomic<int> polls{0};
  stage::curl::MultiCalls calls;
  calls.poll = [&](CURLM* multi, int timeoutMs) {
    ++polls;
    if (failing) return CURLM_INTERNAL_ERROR;
    return curl_multi_poll(multi, nullptr, 0, timeoutMs, nullptr);
  };
  Answers answers;
  LogLines log;
  stage::curl::CurlHttpTransport transport(stage::curl::kFeedLimits, &log, calls);
  transport.get(server.url("/held"), 5, answers.collect());
  ASSERT_TRUE(server.waitForHeld(1));

  // Each failed wait is followed by a pause of 10 ms: however busy the machine, no more waits
  // than that in a stretch of time (a worker that retried at once would make thousands).
  const auto start = std::chrono::steady_clock::now();
  const int before = polls;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const int during = polls - before;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  EXPECT_GT(during, 0) << "the worker kept trying";
  EXPECT_LE(during, elapsed.count() / 10 + 2);

  failing = false;
  server.releaseHeld();
  const auto got = answers.waitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].ok) << got[0].error;
  EXPECT_EQ(got[0].body, "late");
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "network: the transfer worker cannot wait for its sockets: retried "
                             "every 10 ms (Internal error)"});
}

}  // namespace
