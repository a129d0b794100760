// The downloader on the curl transport against a real server on 127.0.0.1: a picture lands
// whole under its final name; a failed download never leaves a partial file there and keeps
// the picture that was there before; only http(s) is fetched; completions come on the main
// thread; many downloads run at once.

#include "curl/curl_download_transport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/http_test_server.h"
#include "support/net_stage.h"

namespace {

namespace fs = std::filesystem;
using stage::DownloadTask;
using stagetest::HttpRoute;
using stagetest::HttpTestServer;
using stagetest::NetStage;
using stagetest::readFile;
using stagetest::TempDir;
using stagetest::writeFile;

// A JPEG-looking picture with zero bytes inside.
std::string picture(char fill) {
  std::string bytes = "\xFF\xD8\xFF\xE0";
  // The zeros are added by count, since a plain literal would end at the first one.
  bytes += std::string(3, '\0');
  bytes += std::string(20000, fill);
  // The explicit length keeps the two leading zeros; without it the string would be empty. The
  // whole picture is 4 + 3 + 20000 + 4 = 20011 bytes.
  bytes += std::string("\0\0\xFF\xD9", 4);
  return bytes;
}

HttpRoute pictureRoute(const std::string& bytes) {
  HttpRoute route;
  route.body = bytes;
  route.contentType = "image/jpeg";
  return route;
}

// File names in `dir` (temporary files included).
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order, so the names are sorted to compare equal to a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// One completion as a handler saw it. A success has code 0 and an empty error; thread is the one
// the handler ran on, so tests can check it against their own.
struct Outcome {
  DownloadTask task;
  bool ok = false;
  int errorCode = 0;
  std::string error;
  std::thread::id thread;
};

class CurlDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both handlers append to outcomes without a lock, which holds only because completions arrive
    // on the thread that steps the frames.
    downloader.setOnSuccess([this](const DownloadTask& t) {
      outcomes.push_back({t, true, 0, {}, std::this_thread::get_id()});
    });
    downloader.setOnFailure([this](const DownloadTask& t, int code, const std::string& error) {
      outcomes.push_back({t, false, code, error, std::this_thread::get_id()});
    });
  }

  // Downloads `url` to `path` and steps frames until it is reported.
  Outcome download(const std::string& url, const std::string& path) {
    // The count before the call tells this completion from earlier ones when a test downloads
    // several times. It also numbers the identifier, so a test's first download is "id-0".
    const std::size_t before = outcomes.size();
    downloader.createDownloadFileTask(url, path, "id-" + std::to_string(before));
    // The default Outcome returned on a timeout has ok false, which a test expecting a failure
    // could accept, so the missing completion is reported as a failure here.
    if (!net.stepUntil([&] { return outcomes.size() > before; })) {
      ADD_FAILURE() << "no completion for " << url;
      return {};
    }
    return outcomes.back();
  }

  HttpTestServer server;
  TempDir store;  // the storage directory, apart from the stage's own
  NetStage net;
  stage::Downloader downloader{net.stage()};
  std::vector<Outcome> outcomes;
};

TEST_F(CurlDownloadTest, PictureLandsWholeUnderItsNameOnTheMainThread) {
  const std::string bytes = picture('a');
  server.route("/pics/gameName1.jpg", pictureRoute(bytes));
  const std::string path = store.file("gameName1.jpg");
  const Outcome got = download(server.url("/pics/gameName1.jpg"), path);
  EXPECT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.task.storagePath, path);
  EXPECT_EQ(got.task.url, server.url("/pics/gameName1.jpg"));
  EXPECT_EQ(got.task.identifier, "id-0");
  EXPECT_EQ(got.thread, std::this_thread::get_id());
  EXPECT_EQ(readFile(path), bytes);
  // The exact list also shows that no temporary file was left beside the picture.
  EXPECT_EQ(filesIn(store.path()), std::vector<std::string>{"gameName1.jpg"});
}

TEST_F(CurlDownloadTest, NewDownloadReplacesTheOldPicture) {
  const std::string path = store.file("moregameName3.jpg");
  // Old and new pictures have the same length, so only their contents show which one is there.
  writeFile(path, picture('o'));
  server.route("/p.jpg", pictureRoute(picture('n')));
  EXPECT_TRUE(download(server.url("/p.jpg"), path).ok);
  EXPECT_EQ(readFile(path), picture('n'));
  EXPECT_EQ(filesIn(store.path()), std::vector<std::string>{"moregameName3.jpg"});
}

// One failing address and the code expected for it: an HTTP status when the server answered with
// an error, otherwise a curl result code. Both reach the handler through the same int.
struct Failure {
  const char* what;
  std::string url;
  int errorCode;
};

// Each failure is reported to the failure handler; the final name keeps what it held (an
// old picture, or nothing) and no temporary file is left behind.
TEST_F(CurlDownloadTest, FailedDownloadLeavesNoPartialPicture) {
  server.route("/missing.jpg", stagetest::statusRoute(404, "not here"));
  HttpRoute cut = pictureRoute(picture('c'));
  // The connection closes after 10005 of the 20011 bytes, so curl sees fewer bytes than were
  // announced.
  cut.cutAfter = cut.body.size() / 2;
  server.route("/cut.jpg", cut);
  stagetest::RefusingPort closed;
  server.route("/to-file.jpg", stagetest::redirectRoute("file:///etc/hostname"));
  // curl would follow this one by default; only http and https may be followed.
  HttpRoute huge = pictureRoute(std::string(stage::curl::kPictureLimits.maxBytes + 1, 'h'));
  server.route("/huge.jpg", huge);
  // A body without an end cannot announce its size, so only counting the bytes as they arrive can
  // stop it. The huge route covers the case where the size is known in advance.
  HttpRoute endless = pictureRoute(picture('e'));
  endless.endless = true;
  server.route("/endless.jpg", endless);
  // The target port refuses connections, so following this redirect would give
  // CURLE_COULDNT_CONNECT. The expected CURLE_UNSUPPORTED_PROTOCOL therefore shows that the scheme
  // itself was turned down.
  server.route("/to-ftp.jpg", stagetest::redirectRoute(
                                  "ftp://127.0.0.1:" + std::to_string(closed.port()) + "/p.jpg"));
  const Failure cases[] = {
      {"404", server.url("/missing.jpg"), 404},
      {"closed halfway through the picture", server.url("/cut.jpg"), CURLE_PARTIAL_FILE},
      {"redirect to a file", server.url("/to-file.jpg"), CURLE_UNSUPPORTED_PROTOCOL},
      {"redirect to ftp", server.url("/to-ftp.jpg"), CURLE_UNSUPPORTED_PROTOCOL},
      {"connection refused", closed.url("/gameName0.jpg"), CURLE_COULDNT_CONNECT},
      {"announced picture over the size limit", server.url("/huge.jpg"), CURLE_FILESIZE_EXCEEDED},
      {"picture that never ends", server.url("/endless.jpg"), CURLE_FILESIZE_EXCEEDED},
  };
  const std::string old = picture('o');
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string kept = store.file("kept.jpg");
    const std::string fresh = store.file("fresh.jpg");
    // Written anew for each case, so damage done by one case cannot carry over into the next.
    writeFile(kept, old);
    // Each address is tried twice: once over an existing picture and once for a name that does not
    // exist yet.
    for (const std::string& path : {kept, fresh}) {
      const Outcome got = download(c.url, path);
      EXPECT_FALSE(got.ok);
      EXPECT_EQ(got.errorCode, c.errorCode) << got.error;
      EXPECT_FALSE(got.error.empty());
      EXPECT_EQ(got.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(readFile(kept), old);
    // With only kept.jpg listed, fresh.jpg was never created and both attempts removed their
    // temporary files.
    EXPECT_EQ(filesIn(store.path()), std::vector<std::string>{"kept.jpg"});
  }
}

TEST_F(CurlDownloadTest, OtherSchemesAreRefusedWithoutARequest) {
  // The file exists and can be read, so a missing source cannot be the reason for the refusal.
  writeFile(store.file("secret.jpg"), "do not copy");
  const std::string urls[] = {"file://" + store.file("secret.jpg"), "javascript:alert(1)",
                              "market://details?id=x"};
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    const Outcome got = download(url, store.file("copy.jpg"));
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.thread, std::this_thread::get_id());
  }
  EXPECT_EQ(server.totalRequests(), 0);
  EXPECT_EQ(filesIn(store.path()), std::vector<std::string>{"secret.jpg"});
}

TEST_F(CurlDownloadTest, DirectoryThatDoesNotExistFailsLocally) {
  server.route("/p.jpg", pictureRoute(picture('x')));
  // The address is served normally, which leaves the missing directory as the only cause of
  // failure.
  const Outcome got = download(server.url("/p.jpg"), store.file("no/such/dir/p.jpg"));
  EXPECT_FALSE(got.ok);
  // Negative, so it cannot be mistaken for an HTTP status or a curl result code.
  EXPECT_EQ(got.errorCode, -1);
  // The listing includes directories, so this also shows that the missing "no" was not created.
  EXPECT_EQ(filesIn(store.path()), std::vector<std::string>{});
}

// Two pictures and eleven tiles, as a pair of feeds asks for, all open at once.
TEST_F(CurlDownloadTest, ManyDownloadsRunAtOnce) {
  constexpr int kPictures = 13;
  std::vector<std::string> paths;
  for (int i = 0; i < kPictures; ++i) {
    // Fills run from 'A' to 'M', so a body saved under another picture's name would be noticed.
    HttpRoute route = pictureRoute(picture(static_cast<char>('A' + i)));
    // The server holds its answer until releaseHeld(), which keeps every request open.
    route.held = true;
    server.route("/p" + std::to_string(i) + ".jpg", route);
    paths.push_back(store.file("moregameName" + std::to_string(i) + ".jpg"));
    downloader.createDownloadFileTask(server.url("/p" + std::to_string(i) + ".jpg"), paths[i]);
  }
  // Passes only if all 13 requests are open together; a transport with a lower limit on parallel
  // transfers would never get there. It must come before the release, or requests run one after
  // another could pass too.
  ASSERT_TRUE(server.waitForHeld(kPictures));
  server.releaseHeld();
  ASSERT_TRUE(net.stepUntil([&] { return outcomes.size() == kPictures; }));
  for (const Outcome& o : outcomes) {
    EXPECT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.thread, std::this_thread::get_id());
  }
  // Files are checked by path because the downloads may complete in any order.
  for (int i = 0; i < kPictures; ++i) {
    EXPECT_EQ(readFile(paths[i]), picture(static_cast<char>('A' + i))) << paths[i];
  }
  EXPECT_EQ(filesIn(store.path()).size(), static_cast<std::size_t>(kPictures));
}

// While a download runs, a temporary file sits beside the final name; a stage destroyed
// then removes it and leaves the old picture.
TEST(CurlDownloadShutdown, StageDestroyedMidDownloadKeepsTheOldPicture) {
  // The server, the store and the counter are declared outside the inner block because they are
  // used after the stage is gone, and the handlers refer to the counter.
  HttpTestServer server;
  HttpRoute stalled = pictureRoute(picture('n'));
  // The server sends 100 bytes and then stops, so the download can neither finish nor fail by
  // itself while the test looks at the directory.
  stalled.stallAfter = 100;
  server.route("/p.jpg", stalled);
  TempDir store;
  const std::string path = store.file("gameName0.jpg");
  writeFile(path, picture('o'));
  int reported = 0;
  {
    NetStage net;
    stage::Downloader downloader(net.stage());
    downloader.setOnSuccess([&](const DownloadTask&) { ++reported; });
    downloader.setOnFailure([&](const DownloadTask&, int, const std::string&) { ++reported; });
    downloader.createDownloadFileTask(server.url("/p.jpg"), path);
    ASSERT_TRUE(server.waitForHeld(1));
    // Only the start of the temporary name is matched; what follows it is left open.
    const std::string prefix = "gameName0.jpg.part-";
    auto partial = [&] {
      for (const std::string& name : filesIn(store.path())) {
        if (name.starts_with(prefix)) return true;
      }
      return false;
    };
    EXPECT_TRUE(net.stepUntil(partial)) << "no temporary file beside the picture";
    // The new bytes go to the temporary file, so the old picture stays whole during the transfer.
    EXPECT_EQ(readFile(path), picture('o'));
  }
  // Released only after the stage is destroyed; earlier, the download could complete and replace
  // the picture.
  server.releaseHeld();
  // Destroying the stage calls neither handler, not even the one for failures.
  EXPECT_EQ(reported, 0);
  EXPECT_EQ(readFile(path), picture('o'));
  EXPECT_EQ(filesIn(store.path()), std::vector<std::string>{"gameName0.jpg"});
}

}  // namespace
