#pragma once
// The easy-handle settings every transfer of this backend shares, and how its outcome is read.

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <string>

namespace stage::curl {

// Bounds of one transfer. A body (or file) larger than `maxBytes` ends the transfer as failed,
// whether the server announced its length or not; so does a transfer that takes longer than
// `totalSeconds` in all, or that moves fewer than `lowSpeedBytesPerSecond` for
// `lowSpeedSeconds` in a row (a server that drips or stalls).
struct TransferLimits {
  std::size_t maxBytes = 0;
  long totalSeconds = 0;
  long lowSpeedBytesPerSecond = 0;
  long lowSpeedSeconds = 0;
};

// A feed document: a few hundred KB at most (the demonstration feeds are under 2 KB).
inline constexpr TransferLimits kFeedLimits{256 * 1024, 20, 256, 10};
// A promotion picture: 4 MB at most (a 720 x 450 JPEG is about 100 KB).
inline constexpr TransferLimits kPictureLimits{4 * 1024 * 1024, 60, 256, 10};

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

// A GET of `url` restricted to http and https (redirects included, at most a few), with the
// given connect timeout and the time and announced-size bounds of `limits` (the body's size as
// it arrives is counted by the caller's write function, see BodyLimit). Null when libcurl
// cannot make a handle.
EasyHandle makeGetHandle(const std::string& url, int connectTimeoutSeconds,
                         const TransferLimits& limits);

// Counts the bytes of a body as they arrive against a limit.
class BodyLimit {
 public:
  explicit BodyLimit(std::size_t maxBytes) : maxBytes_(maxBytes) {}
  // False (and exceeded from then on) when `bytes` more would pass the limit.
  bool take(std::size_t bytes);
  bool exceeded() const { return exceeded_; }
  // The failure text of a body over the limit.
  std::string describe() const;

 private:
  std::size_t maxBytes_;
  std::size_t received_ = 0;
  bool exceeded_ = false;
};

// The last HTTP status of the transfer, 0 when none was received.
long responseStatus(CURL* handle);

bool isSuccessStatus(long status);

// A one-line description of why a transfer did not succeed (curl's code and detail, or the
// HTTP status); empty when it did.
std::string describeFailure(CURLcode code, const char* errorBuffer, long status);

// The failure text of a finished transfer, the body limit's when it was passed (curl then
// reports a write error or, for an announced length, a size error).
std::string describeFailure(CURLcode code, const char* errorBuffer, long status,
                            const BodyLimit& limit);

}  // namespace stage::curl
