#pragma once
// The easy-handle settings every transfer of this backend shares, and how its outcome is read.

#include <curl/curl.h>

#include <memory>
#include <string>

namespace stage::curl {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

// A GET of `url` restricted to http and https (redirects included, at most a few), with the
// given connect timeout and a stall guard. Null when libcurl cannot make a handle.
EasyHandle makeGetHandle(const std::string& url, int connectTimeoutSeconds);

// The last HTTP status of the transfer, 0 when none was received.
long responseStatus(CURL* handle);

bool isSuccessStatus(long status);

// A one-line description of why a transfer did not succeed (curl's code and detail, or the
// HTTP status); empty when it did.
std::string describeFailure(CURLcode code, const char* errorBuffer, long status);

}  // namespace stage::curl
