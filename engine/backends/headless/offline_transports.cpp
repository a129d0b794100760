// The offline transports: every request fails at once with "no network backend", and the
// failure is logged (use the curl backend for real transfers).
// Leaves out: any transfer.

#include "headless/headless_platform.h"
#include "stage/stage.h"

namespace stage::headless {

namespace {
constexpr const char* kNoNetwork = "no network backend";

void logRefusal(const char* what, const std::string& url) {
  if (Stage::hasCurrent())
    Stage::current().log().warning("%s: %s %s", kNoNetwork, what, url.c_str());
}
}  // namespace

void OfflineHttpTransport::get(const std::string& url, int, std::function<void(HttpResult)> done) {
  logRefusal("GET", url);
  HttpResult result;
  result.error = kNoNetwork;
  done(std::move(result));
}

void OfflineDownloadTransport::download(const std::string& url, const std::string&, int,
                                        std::function<void(DownloadResult)> done) {
  logRefusal("download", url);
  DownloadResult result;
  result.errorCode = -1;
  result.error = kNoNetwork;
  done(std::move(result));
}

}  // namespace stage::headless
