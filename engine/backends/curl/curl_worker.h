#pragma once
// One worker thread that runs libcurl transfers side by side (a multi handle), fed by a queue
// of jobs from any thread. Each transfer finishes exactly once: on the worker thread when it
// is done, or with CURLE_ABORTED_BY_CALLBACK when the worker is destroyed first (on the
// submitting thread, with CURLE_FAILED_INIT, when libcurl could not be started). The
// destructor aborts what is still running and joins the thread. A multi handle that cannot
// drive its transfers, or wait for their sockets, is written to the log once for each of the
// two (from the worker thread: the log must take lines from any thread).

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "stage/ports.h"

namespace stage::curl {

// A configured easy handle and what to do with its outcome.
class Transfer {
 public:
  virtual ~Transfer() = default;
  virtual CURL* handle() = 0;
  // Called once on the worker thread; the transfer is destroyed right after.
  virtual void finish(CURLcode code) = 0;
};

// Initialises libcurl for the process on first use (thread-safe, never undone).
bool ensureCurlInitialised();

// The two libcurl calls that drive the multi handle: its transfers' progress, and the wait for
// their sockets (at most `timeoutMs`). A test puts failing ones in their place.
struct MultiCalls {
  std::function<CURLMcode(CURLM*, int* stillRunning)> perform = curl_multi_perform;
  std::function<CURLMcode(CURLM*, int timeoutMs)> poll = [](CURLM* multi, int timeoutMs) {
    return curl_multi_poll(multi, nullptr, 0, timeoutMs, nullptr);
  };
};

class TransferWorker {
 public:
  // `log` (null: none) must outlive the worker.
  explicit TransferWorker(LogSink* log = nullptr, MultiCalls calls = {});
  ~TransferWorker();
  TransferWorker(const TransferWorker&) = delete;
  TransferWorker& operator=(const TransferWorker&) = delete;

  // Thread-safe. After destruction has begun the transfer is finished as aborted at once.
  void submit(std::unique_ptr<Transfer> transfer);

 private:
  void run();
  bool takeIncoming();
  void collectFinished();
  void abortAll();
  // Finishes every running transfer as failed: the multi handle could not drive them.
  void failRunning(CURLMcode why);
  // Writes `what` and libcurl's text for `code` to the log, the first time `*once` is false.
  void logOnce(bool* once, const std::string& what, CURLMcode code);
  void finish(CURL* handle, CURLcode code);

  LogSink* log_;
  MultiCalls calls_;
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> incoming_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Transfer>> running_;   // worker thread only
  bool performFailed_ = false, pollFailed_ = false;  // worker thread only: logged
  std::thread thread_;
};

}  // namespace stage::curl
