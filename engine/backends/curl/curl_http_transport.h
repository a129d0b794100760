#pragma once
// The HTTP transport on libcurl: GET requests run side by side on one worker thread of this
// transport; `done` is called on that thread. A result is ok only when the transfer completed
// with a 2xx status; the body holds the bytes received (binary-safe) whatever the outcome.
// Destroying the transport ends the transfers still running (each is reported as aborted)
// and joins the worker.

#include "curl/curl_worker.h"
#include "stage/ports.h"

namespace stage::curl {

class CurlHttpTransport : public HttpTransport {
 public:
  void get(const std::string& url, int connectTimeoutSeconds,
           std::function<void(HttpResult)> done) override;

 private:
  TransferWorker worker_;
};

}  // namespace stage::curl
