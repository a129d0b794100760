// The HTTP client and the downloader: requests go to their stage's transports, and
// their completions come back through its main-thread queue, so handlers run on the main
// thread. Addresses other than http(s) fail without a request, delivered the same way.

#include "stage/network.h"

#include <algorithm>
#include <cctype>

#include "stage/stage.h"

namespace stage {

namespace {

// `prefix` is lower case.
bool startsWithNoCase(const std::string& s, const std::string& prefix) {
  // The length test must come first, since std::equal reads prefix.size() characters of s without
  // looking for its end.
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(), [](char lower, char c) {
           // tolower is undefined for negative values, which a plain char can hold for non-ASCII
           // bytes.
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

// The trace entry comes before the handler and is written even when no handler was given.
void deliverHttp(Trace& trace, HttpResponse response, const HttpClient::Handler& handler) {
  trace.emit("http-done",
             {{"url", response.url}, {"ok", response.succeeded}, {"bytes", response.body.size()}});
  if (handler) handler(response);
}

HttpResponse responseOf(const std::string& url, const std::string& tag, HttpResult result) {
  HttpResponse r;
  r.url = url;
  r.tag = tag;
  r.succeeded = result.ok;
  r.status = result.status;
  r.body = std::move(result.body);
  r.error = std::move(result.error);
  return r;
}

}  // namespace

bool isFetchableUrl(const std::string& url) {
  const std::size_t scheme = startsWithNoCase(url, "https://")  ? 8
                             : startsWithNoCase(url, "http://") ? 7
                                                                : 0;
  return scheme != 0 && url.size() > scheme;
}

void HttpClient::get(const std::string& url, const std::string& tag, Handler handler) {
  Trace& trace = stage_.trace();
  trace.emit("http", {{"url", url}, {"tag", tag}});
  MainQueue& queue = stage_.mainQueue();
  // Captures the queue and trace by reference, so both must outlive the request. The client itself
  // is not captured and may go earlier.
  auto complete = [&queue, &trace, url, tag, handler = std::move(handler)](HttpResult result) {
    queue.post([&trace, response = responseOf(url, tag, std::move(result)), handler]() mutable {
      deliverHttp(trace, std::move(response), handler);
    });
  };
  // A refused address takes the same path through the queue, so the handler never runs inside
  // get() itself.
  if (!isFetchableUrl(url)) {
    HttpResult refused;
    refused.error = "not an http(s) address: " + url;
    complete(std::move(refused));
    return;
  }
  stage_.platform_.http->get(url, timeout_, std::move(complete));
}

// Each pending completion also holds shared_, which keeps the callbacks and the alive flag valid
// after the downloader is gone.
Downloader::Downloader(Stage& stage) : stage_(stage), shared_(std::make_shared<Shared>()) {}

Downloader::~Downloader() { shared_->alive = false; }

void Downloader::createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                        const std::string& identifier) {
  Trace& trace = stage_.trace();
  trace.emit("download", {{"url", url}, {"path", storagePath}});
  MainQueue& queue = stage_.mainQueue();
  const DownloadTask task{identifier, url, storagePath};
  auto complete = [&queue, &trace, shared = shared_, task](DownloadResult result) {
    queue.post([&trace, shared, task, result = std::move(result)] {
      trace.emit("download-done", {{"path", task.storagePath}, {"ok", result.ok}});
      // Tested at delivery, so results already queued when the downloader is destroyed are dropped
      // too, though still traced.
      if (!shared->alive) return;
      if (result.ok) {
        // The callbacks are read from the shared state now, not captured when the task was
        // created, so the ones set at delivery time count.
        if (shared->success) shared->success(task);
      } else if (shared->failure) {
        shared->failure(task, result.errorCode, result.error);
      }
    });
  };
  if (!isFetchableUrl(url)) {
    DownloadResult refused;
    refused.errorCode = -1;
    refused.error = "not an http(s) address: " + url;
    complete(std::move(refused));
    return;
  }
  stage_.platform_.downloads->download(url, storagePath, timeout_, std::move(complete));
}

}  // namespace stage
