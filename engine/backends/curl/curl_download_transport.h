#pragma once
// The download transport on libcurl: each file is written to "<path>.part-<random>" beside
// `path` and renamed onto `path` only when the transfer completed with a 2xx status within the
// transport's limits (kPictureLimits unless given others). On any
// failure the temporary file is removed and whatever was under `path` before stays as it was.
// Downloads run side by side on one worker thread of this transport; `done` is called on that
// thread (or at once, on the caller's, when the temporary file cannot be made).
//
// The error code of a failed download is curl's result code when the transfer failed, the HTTP
// status when it completed with another status, and -1 for a local file error.

#include "curl/curl_easy.h"
#include "curl/curl_worker.h"
#include "stage/ports.h"

namespace stage::curl {

class CurlDownloadTransport : public DownloadTransport {
 public:
  // What fails in libcurl itself is written to `log` (null: nowhere), which must outlive this.
  explicit CurlDownloadTransport(TransferLimits limits = kPictureLimits, LogSink* log = nullptr)
      : limits_(limits), worker_(log) {}
  void download(const std::string& url, const std::string& path, int connectTimeoutSeconds,
                std::function<void(DownloadResult)> done) override;

 private:
  TransferLimits limits_;
  TransferWorker worker_;
};

}  // namespace stage::curl
