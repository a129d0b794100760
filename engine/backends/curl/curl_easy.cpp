// Shared easy-handle settings: only http and https are fetched, directly or through a redirect;
// a transfer is bounded in size, in total time and in speed, so that neither a silent nor an
// endless server can hold it, or the memory and disk behind it, forever.

#include "curl/curl_easy.h"

#include <algorithm>

namespace stage::curl {

namespace {

constexpr long kMaxRedirects = 5;

// False when libcurl does not take the limit, directly or on redirects: such a handle is not
// used at all.
bool restrictToHttp(CURL* handle) {
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85: protocols named by string
  return curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
#else
  constexpr long kHttp = CURLPROTO_HTTP | CURLPROTO_HTTPS;
  return curl_easy_setopt(handle, CURLOPT_PROTOCOLS, kHttp) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS, kHttp) == CURLE_OK;
#endif
}

}  // namespace

EasyHandle makeGetHandle(const std::string& url, int connectTimeoutSeconds,
                         const TransferLimits& limits) {
  EasyHandle handle(curl_easy_init());
  if (!handle) return handle;
  CURL* h = handle.get();
  if (curl_easy_setopt(h, CURLOPT_URL, url.c_str()) != CURLE_OK || !restrictToHttp(h)) {
    return EasyHandle();
  }
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT,
                   static_cast<long>(std::max(connectTimeoutSeconds, 0)));
  curl_easy_setopt(h, CURLOPT_TIMEOUT, limits.totalSeconds);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  // Worker threads must not rely on signals (name resolution timeouts).
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  return handle;
}

bool BodyLimit::take(std::size_t bytes) {
  if (exceeded_ || bytes > maxBytes_ - received_) {
    exceeded_ = true;
    return false;
  }
  received_ += bytes;
  return true;
}

std::string BodyLimit::describe() const {
  return "larger than the limit of " + std::to_string(maxBytes_) + " bytes";
}

long responseStatus(CURL* handle) {
  long status = 0;
  if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) return 0;
  return status;
}

bool isSuccessStatus(long status) { return status >= 200 && status < 300; }

std::string describeFailure(CURLcode code, const char* errorBuffer, long status) {
  if (code != CURLE_OK) {
    std::string text = curl_easy_strerror(code);
    if (errorBuffer && errorBuffer[0] != '\0') text += std::string(": ") + errorBuffer;
    return text;
  }
  if (!isSuccessStatus(status)) return "HTTP status " + std::to_string(status);
  return {};
}

std::string describeFailure(CURLcode code, const char* errorBuffer, long status,
                            const BodyLimit& limit) {
  if (limit.exceeded() || code == CURLE_FILESIZE_EXCEEDED) return limit.describe();
  return describeFailure(code, errorBuffer, status);
}

}  // namespace stage::curl
