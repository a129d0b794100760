// A GET into memory: the body is collected as it arrives, up to the transport's limit, and
// handed over with the status. A body over the limit ends the transfer and nothing of it is
// kept.

#include "curl/curl_http_transport.h"

#include <utility>

#include "curl/curl_easy.h"

namespace stage::curl {

namespace {

class HttpTransfer : public Transfer {
 public:
  HttpTransfer(EasyHandle handle, std::size_t maxBytes, std::function<void(HttpResult)> done)
      : handle_(std::move(handle)), limit_(maxBytes), done_(std::move(done)) {
    curl_easy_setopt(handle_.get(), CURLOPT_WRITEFUNCTION, &HttpTransfer::append);
    curl_easy_setopt(handle_.get(), CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle_.get(), CURLOPT_ERRORBUFFER, error_);
  }

  CURL* handle() override { return handle_.get(); }

  void finish(CURLcode code) override {
    HttpResult result;
    result.status = responseStatus(handle_.get());
    result.ok = code == CURLE_OK && isSuccessStatus(result.status) && !limit_.exceeded();
    if (!limit_.exceeded()) result.body = std::move(body_);
    result.error = describeFailure(code, error_, result.status, limit_);
    done_(std::move(result));
  }

 private:
  // A short count makes curl end the transfer with a write error.
  static std::size_t append(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    if (!transfer->limit_.take(size * count)) return 0;
    transfer->body_.append(data, size * count);
    return size * count;
  }

  EasyHandle handle_;
  BodyLimit limit_;
  std::function<void(HttpResult)> done_;
  std::string body_;
  char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace

void CurlHttpTransport::get(const std::string& url, int connectTimeoutSeconds,
                            std::function<void(HttpResult)> done) {
  EasyHandle handle = makeGetHandle(url, connectTimeoutSeconds, limits_);
  if (!handle) {
    HttpResult failed;
    failed.error = "cannot start a transfer";
    done(std::move(failed));
    return;
  }
  worker_.submit(
      std::make_unique<HttpTransfer>(std::move(handle), limits_.maxBytes, std::move(done)));
}

}  // namespace stage::curl
