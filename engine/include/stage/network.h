#pragma once
// The HTTP client (tagged GET requests) and the file downloader, with completions on the main
// thread. Only http and https addresses are fetched; others fail at once.

#include <functional>
#include <memory>
#include <string>

#include "stage/ports.h"

namespace stage {

class Stage;

struct HttpResponse {
  std::string url;
  std::string tag;
  bool succeeded = false;
  long status = 0;
  std::string body;
  std::string error;
};

// Requests go to the HTTP transport of `stage`; completions come back through its main-thread
// queue and are traced in its trace.
class HttpClient {
 public:
  using Handler = std::function<void(const HttpResponse&)>;
  explicit HttpClient(Stage& stage) : stage_(stage) {}
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  void setConnectTimeout(int seconds) { timeout_ = seconds; }
  int connectTimeout() const { return timeout_; }
  // Traced as "http" and, when done, "http-done".
  void get(const std::string& url, const std::string& tag, Handler handler);

 private:
  Stage& stage_;
  int timeout_ = 10;
};

struct DownloadTask {
  std::string identifier;
  std::string url;
  std::string storagePath;
};

// Runs file tasks on the download transport of `stage` and reports each to the one installed
// success and failure handler.
class Downloader {
 public:
  using Success = std::function<void(const DownloadTask&)>;
  using Failure = std::function<void(const DownloadTask&, int errorCode, const std::string& error)>;
  explicit Downloader(Stage& stage);
  ~Downloader();
  Downloader(const Downloader&) = delete;
  Downloader& operator=(const Downloader&) = delete;
  void setOnSuccess(Success s) { shared_->success = std::move(s); }
  void setOnFailure(Failure f) { shared_->failure = std::move(f); }
  void setConnectTimeout(int seconds) { timeout_ = seconds; }
  // Traced as "download" and, when done, "download-done". Completions that arrive after
  // this downloader is destroyed are dropped.
  void createDownloadFileTask(const std::string& url, const std::string& storagePath,
                              const std::string& identifier = {});

 private:
  struct Shared {
    Success success;
    Failure failure;
    bool alive = true;
  };
  Stage& stage_;
  std::shared_ptr<Shared> shared_;
  int timeout_ = 10;
};

// True for http:// and https:// addresses (case-insensitive scheme).
bool isFetchableUrl(const std::string& url);

}  // namespace stage
