// The HTTP client and the downloader on a headless stage: completions arrive through the
// main-thread queue (never inside the call, always on the main thread), every request and
// completion is traced, non-http(s) addresses fail without a request, and a destroyed
// downloader gets no callbacks.

#include "stage/network.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/headless_stage.h"

namespace {

TEST(FetchableUrl, OnlyHttpAndHttps) {
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:8765/mobileGameAd.xml", true},
      {"https://example.org/a.jpg", true},
      {"HTTP://EXAMPLE.ORG/", true},
      {"Https://x", true},
      {"market://details?id=org.stablestyle", false},
      {"ftp://example.org/a", false},
      {"file:///etc/passwd", false},
      {"http://", false},
      {"http:/x", false},
      {"NULL", false},
      {"", false},
  };
  for (const auto& [url, fetchable] : cases)
    EXPECT_EQ(stage::isFetchableUrl(url), fetchable) << url;
}

// Completes each request on a thread of its own with a fixed body, like a real backend.
class ThreadedHttp : public stage::HttpTransport {
 public:
  // The timeout is noted on the calling thread before the worker starts, so the list needs no lock
  // and its length doubles as the number of requests seen. The worker copies the address and the
  // callback, since it may run after this call has returned.
  void get(const std::string& url, int timeout,
           std::function<void(stage::HttpResult)> done) override {
    timeouts.push_back(timeout);
    workers.emplace_back([url, done] { done({true, 200, "<feed>" + url + "</feed>", ""}); });
  }
  // Destroying a std::thread that is still joinable ends the program, so the remaining workers are
  // joined here. A test that joins one itself must also take it off the list, because joining
  // twice throws.
  ~ThreadedHttp() override {
    for (auto& w : workers) w.join();
  }
  std::vector<int> timeouts;
  std::vector<std::thread> workers;
};

// Keeps each response with the thread it arrived on. The handler captures this object by pointer,
// so the object must stay in place and alive until the frame that delivers.
struct Responses {
  std::vector<stage::HttpResponse> got;
  std::vector<std::thread::id> threads;
  stage::HttpClient::Handler handler() {
    return [this](const stage::HttpResponse& r) {
      got.push_back(r);
      threads.push_back(std::this_thread::get_id());
    };
  }
};

TEST(HttpClient, ACompletionFromAWorkerThreadIsDeliveredOnTheMainThreadAtTheNextFrame) {
  // The platform takes ownership through reset; the raw pointer is kept only to look inside the
  // transport while the stage lives, and must not be deleted here.
  auto* transport = new ThreadedHttp;
  stagetest::HeadlessStage h(
      {.platformSetup = [transport](stage::Platform& p) { p.http.reset(transport); }});
  stage::HttpClient client(h.stage());
  client.setConnectTimeout(5);
  Responses responses;

  client.get("http://127.0.0.1:8765/mobileGameAd.xml", "banner", responses.handler());
  // After the join the worker has surely called its completion, so the empty list below proves
  // that the response is waiting in the queue and not merely late.
  transport->workers.back().join();
  transport->workers.pop_back();
  EXPECT_TRUE(responses.got.empty()) << "only the frame loop delivers";
  h.stepFrames(1);

  ASSERT_EQ(responses.got.size(), 1u);
  const stage::HttpResponse& r = responses.got[0];
  EXPECT_TRUE(r.succeeded);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.tag, "banner");
  EXPECT_EQ(r.url, "http://127.0.0.1:8765/mobileGameAd.xml");
  EXPECT_EQ(r.body, "<feed>http://127.0.0.1:8765/mobileGameAd.xml</feed>");
  EXPECT_EQ(responses.threads[0], std::this_thread::get_id());
  EXPECT_EQ(transport->timeouts, std::vector<int>{5});
  EXPECT_EQ(h.trace.names(), (std::vector<std::string>{"http", "http-done"}));
  EXPECT_TRUE(h.trace.contains("http", {{"url", r.url}, {"tag", "banner"}}));
  const auto done = h.trace.named("http-done");
  // The text has its keys in alphabetical order. The byte count is that of the body: 6 for the
  // opening tag, 38 for the address and 7 for the closing tag make 51.
  EXPECT_EQ(done[0].fieldsText(), "{\"bytes\":" + std::to_string(r.body.size()) +
                                      ",\"ok\":true,\"url\":\"" + r.url + "\"}");
  // The request was made at frame 0, so the completion event is stamped when it is delivered, not
  // when the worker finished.
  EXPECT_EQ(done[0].frame, 1u);
}

TEST(HttpClient, TheOfflineBackendFailsEveryRequestAndSaysSo) {
  stagetest::HeadlessStage h;
  stage::HttpClient client(h.stage());
  Responses responses;
  client.get("http://127.0.0.1:8765/mobileGameAd2.xml", "moreapps", responses.handler());
  EXPECT_TRUE(responses.got.empty());
  h.stepFrames(1);

  ASSERT_EQ(responses.got.size(), 1u);
  EXPECT_FALSE(responses.got[0].succeeded);
  EXPECT_EQ(responses.got[0].error, "no network backend");
  EXPECT_EQ(responses.got[0].tag, "moreapps");
  // The log line comes before "http-done": the backend reports its refusal first, and the failed
  // completion is traced after it.
  EXPECT_EQ(h.trace.names(), (std::vector<std::string>{"http", "log", "http-done"}));
  EXPECT_NE(h.trace.named("log")[0].text("text").find("no network backend"), std::string::npos);
  EXPECT_TRUE(h.trace.contains("http-done", {{"ok", false}, {"bytes", 0}}));
}

TEST(HttpClient, NonHttpAddressesFailWithoutARequest) {
  auto* transport = new ThreadedHttp;
  stagetest::HeadlessStage h(
      {.platformSetup = [transport](stage::Platform& p) { p.http.reset(transport); }});
  stage::HttpClient client(h.stage());
  Responses responses;
  for (const char* url : {"market://details?id=x", "NULL", ""})
    client.get(url, "t", responses.handler());
  h.stepFrames(1);

  // The transport notes a timeout for each request it gets, so an empty list means it was never
  // called.
  EXPECT_TRUE(transport->timeouts.empty()) << "the transport saw no request";
  ASSERT_EQ(responses.got.size(), 3u);
  for (const auto& r : responses.got) {
    EXPECT_FALSE(r.succeeded) << r.url;
    EXPECT_FALSE(r.error.empty()) << r.url;
  }
  // Refused addresses still leave a full pair of events each, so the trace shows what was asked
  // for.
  EXPECT_EQ(h.trace.count("http"), 3u);
  EXPECT_EQ(h.trace.count("http-done"), 3u);
}

// Holds each download until the test finishes it.
class ManualDownloads : public stage::DownloadTransport {
 public:
  // Nothing completes here. The callback is stored, and a test finishes a download by calling it,
  // in whatever order it likes; the timeout is ignored.
  void download(const std::string& url, const std::string& path, int,
                std::function<void(stage::DownloadResult)> done) override {
    pending.push_back({url, path, std::move(done)});
  }
  struct Pending {
    std::string url, path;
    std::function<void(stage::DownloadResult)> done;
  };
  std::vector<Pending> pending;
};

// Turns each callback into one line, so a single list shows both the outcome and the order across
// the two handlers. The handlers capture this object by pointer, so it must outlive their last
// call.
struct DownloadLog {
  std::vector<std::string> lines;
  void install(stage::Downloader& d) {
    d.setOnSuccess([this](const stage::DownloadTask& t) { lines.push_back("ok " + t.identifier); });
    d.setOnFailure([this](const stage::DownloadTask& t, int code, const std::string& error) {
      lines.push_back("failed " + t.identifier + " " + std::to_string(code) + " " + error);
    });
  }
};

TEST(Downloader, ReportsEachTaskToTheSuccessOrFailureHandlerOnTheMainThread) {
  auto* transport = new ManualDownloads;
  stagetest::HeadlessStage h(
      {.platformSetup = [transport](stage::Platform& p) { p.downloads.reset(transport); }});
  stage::Downloader downloader(h.stage());
  DownloadLog log;
  log.install(downloader);
  const std::string a = h.writableDir() + "/gameName0.jpg", b = h.writableDir() + "/gameName1.jpg";
  downloader.createDownloadFileTask("http://127.0.0.1/a.jpg", a, "gameName0");
  downloader.createDownloadFileTask("http://127.0.0.1/b.jpg", b, "gameName1");
  downloader.createDownloadFileTask("NULL", h.writableDir() + "/x.jpg", "bad");
  ASSERT_EQ(transport->pending.size(), 2u) << "the bad address never reaches the transport";

  // Finished in reverse order of creation, to tell completion order from creation order in the
  // lines below.
  transport->pending[1].done({false, 404, "HTTP 404"});
  transport->pending[0].done({true, 0, ""});
  EXPECT_TRUE(log.lines.empty());
  h.stepFrames(1);

  ASSERT_EQ(log.lines.size(), 3u);
  // A match at position 0 is a "starts with" test: the code must be -1, while the error text after
  // it is left open. This line comes first because the bad address failed at creation, before
  // either transfer was finished.
  EXPECT_EQ(log.lines[0].rfind("failed bad -1 ", 0), 0u) << log.lines[0];
  EXPECT_EQ(log.lines[1], "failed gameName1 404 HTTP 404");
  EXPECT_EQ(log.lines[2], "ok gameName0");
  // The count includes the refused address, although only two downloads reached the transport.
  EXPECT_EQ(h.trace.count("download"), 3u);
  EXPECT_TRUE(h.trace.contains("download", {{"url", "http://127.0.0.1/a.jpg"}, {"path", a}}));
  EXPECT_TRUE(h.trace.contains("download-done", {{"path", a}, {"ok", true}}));
  EXPECT_TRUE(h.trace.contains("download-done", {{"path", b}, {"ok", false}}));
}

TEST(Downloader, CompletionsAfterTheDownloaderIsGoneAreDropped) {
  auto* transport = new ManualDownloads;
  stagetest::HeadlessStage h(
      {.platformSetup = [transport](stage::Platform& p) { p.downloads.reset(transport); }});
  // Declared outside the block so that it is still there to catch a late callback after the
  // downloader has gone.
  DownloadLog log;
  {
    stage::Downloader downloader(h.stage());
    log.install(downloader);
    downloader.createDownloadFileTask("http://127.0.0.1/a.jpg", h.writableDir() + "/a.jpg", "a");
    downloader.createDownloadFileTask("http://127.0.0.1/b.jpg", h.writableDir() + "/b.jpg", "b");
    // The two downloads cover both sides of the destruction: this completion is already queued
    // when the downloader goes, the other is only made afterwards.
    transport->pending[0].done({true, 0, ""});  // queued while the downloader still lives
  }
  transport->pending[1].done({true, 0, ""});
  // Runs the queued completions, so an empty log means they were dropped and not just still
  // waiting.
  h.stepFrames(1);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(h.trace.count("download-done"), 2u) << "the transfers themselves still happened";
}

}  // namespace
