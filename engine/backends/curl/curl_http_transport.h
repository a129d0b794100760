#pragma once
// The HTTP transport on libcurl: GET requests run side by side on one worker thread of this
// transport; `done` is called on that thread. A result is ok only when the transfer completed
// with a 2xx status within the transport's limits (kFeedLimits unless given others: the
// client fetches feed documents); the body holds the bytes received (binary-safe) whatever the
// outcome, except for a body over the size limit, of which nothing is kept.
// Destroying the transport ends the transfers still running (each is reported as aborted)
// and joins the worker. The worker drives its transfers through `calls` (libcurl's own unless
// a test gives failing ones) and writes what fails in libcurl itself to `log`.

#include <utility>

#include "curl/curl_easy.h"
#include "curl/curl_worker.h"
#include "stage/ports.h"

namespace stage::curl {

class CurlHttpTransport : public HttpTransport {
 public:
  explicit CurlHttpTransport(TransferLimits limits = kFeedLimits, LogSink* log = nullptr,
                             MultiCalls calls = {})
      : limits_(limits), worker_(log, std::move(calls)) {}
  void get(const std::string& url, int connectTimeoutSeconds,
           std::function<void(HttpResult)> done) override;

 private:
  TransferLimits limits_;
  TransferWorker worker_;
};

}  // namespace stage::curl
