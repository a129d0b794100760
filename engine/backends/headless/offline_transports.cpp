// The offline transports: every request fails at once with "no network backend", and the
// refusal is logged (use the curl backend for real transfers).
// Leaves out: any transfer.

#include "headless/headless_platform.h"
#include "stage/log.h"

namespace stage::headless {

namespace {
constexpr const char* kNoNetwork = "no network backend";
}  // namespace

void RefusalReport::refused(const char* what, const std::string& url) {
  if (log_ != nullptr) {
    log_->warning("%s: %s %s", kNoNetwork, what, url.c_str());
  } else {
    sink_->write(LogLevel::warning, formatString("%s: %s %s", kNoNetwork, what, url.c_str()));
  }
}

void OfflineHttpTransport::get(const std::string& url, int, std::function<void(HttpResult)> done) {
  report_->refused("GET", url);
  HttpResult result;
  result.error = kNoNetwork;
  done(std::move(result));
}

void OfflineDownloadTransport::download(const std::string& url, const std::string&, int,
                                        std::function<void(DownloadResult)> done) {
  report_->refused("download", url);
  DownloadResult result;
  result.errorCode = -1;
  result.error = kNoNetwork;
  done(std::move(result));
}

}  // namespace stage::headless
