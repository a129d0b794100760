// The transfer worker: a thread driving a libcurl multi handle. New transfers are handed over
// under a lock and the thread is woken through curl_multi_wakeup; finished ones are taken off
// the multi handle and told their result.

#include "curl/curl_worker.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace stage::curl {

namespace {
constexpr int kIdleWaitMs = 1000;  // the thread also wakes on every submit and at shutdown
constexpr int kRetryWaitMs = 10;
}  // namespace

bool ensureCurlInitialised() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return initialised;
}

TransferWorker::TransferWorker(LogSink* log, MultiCalls calls)
    : log_(log), calls_(std::move(calls)) {
  if (ensureCurlInitialised()) multi_ = curl_multi_init();
  if (multi_) thread_ = std::thread([this] { run(); });
}

TransferWorker::~TransferWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  if (multi_) curl_multi_wakeup(multi_);
  if (thread_.joinable()) thread_.join();
  if (multi_) curl_multi_cleanup(multi_);
}

void TransferWorker::submit(std::unique_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    if (multi_ && !stopping_) {
      incoming_.push_back(std::move(transfer));
    }
  }
  if (transfer) {
    transfer->finish(multi_ ? CURLE_ABORTED_BY_CALLBACK : CURLE_FAILED_INIT);
    return;
  }
  curl_multi_wakeup(multi_);
}

void TransferWorker::run() {
  while (takeIncoming()) {
    int stillRunning = 0;
    const CURLMcode performed = calls_.perform(multi_, &stillRunning);
    collectFinished();
    // A multi handle that cannot go on fails what it runs (each transfer says so once); one
    // that cannot wait for its sockets waits a little before trying again.
    if (performed != CURLM_OK) {
      logOnce(&performFailed_, "cannot drive its transfers: each running one fails", performed);
      failRunning(performed);
    }
    if (const CURLMcode polled = calls_.poll(multi_, kIdleWaitMs); polled != CURLM_OK) {
      logOnce(&pollFailed_, "cannot wait for its sockets: retried every 10 ms", polled);
      std::this_thread::sleep_for(std::chrono::milliseconds(kRetryWaitMs));
    }
  }
  abortAll();
}

// Moves the queued transfers onto the multi handle; false once shutdown has begun.
bool TransferWorker::takeIncoming() {
  std::vector<std::unique_ptr<Transfer>> batch;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    batch.swap(incoming_);
  }
  for (auto& transfer : batch) {
    if (curl_multi_add_handle(multi_, transfer->handle()) != CURLM_OK) {
      transfer->finish(CURLE_FAILED_INIT);
      continue;
    }
    running_.push_back(std::move(transfer));
  }
  return true;
}

void TransferWorker::collectFinished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The message does not outlive the removal of its handle.
    CURL* handle = message->easy_handle;
    const CURLcode code = message->data.result;
    curl_multi_remove_handle(multi_, handle);
    finish(handle, code);
  }
}

void TransferWorker::finish(CURL* handle, CURLcode code) {
  auto it = std::find_if(running_.begin(), running_.end(),
                         [handle](const auto& t) { return t->handle() == handle; });
  if (it == running_.end()) return;
  std::unique_ptr<Transfer> transfer = std::move(*it);
  running_.erase(it);
  transfer->finish(code);
}

void TransferWorker::failRunning(CURLMcode why) {
  const CURLcode code = why == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
  for (auto& transfer : running_) {
    curl_multi_remove_handle(multi_, transfer->handle());
    transfer->finish(code);
  }
  running_.clear();
}

void TransferWorker::logOnce(bool* once, const std::string& what, CURLMcode code) {
  if (*once || !log_) return;
  *once = true;
  log_->write(LogLevel::error,
              "network: the transfer worker " + what + " (" + curl_multi_strerror(code) + ")");
}

void TransferWorker::abortAll() {
  std::vector<std::unique_ptr<Transfer>> queued;
  {
    std::lock_guard lock(mutex_);
    queued.swap(incoming_);
  }
  for (auto& transfer : queued) transfer->finish(CURLE_ABORTED_BY_CALLBACK);
  for (auto& transfer : running_) {
    curl_multi_remove_handle(multi_, transfer->handle());
    transfer->finish(CURLE_ABORTED_BY_CALLBACK);
  }
  running_.clear();
}

}  // namespace stage::curl
