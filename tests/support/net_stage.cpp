// The networked headless stage.

#include "support/net_stage.h"

#include <chrono>
#include <thread>

#include "curl/curl_download_transport.h"
#include "curl/curl_http_transport.h"

namespace stagetest {

namespace {

HeadlessStageOptions withCurl(HeadlessStageOptions options) {
  // The caller's own setup is moved into the new one and runs last, so it can still replace either
  // curl transport.
  options.platformSetup = [more = std::move(options.platformSetup)](stage::Platform& p) {
    p.http = std::make_unique<stage::curl::CurlHttpTransport>();
    p.downloads = std::make_unique<stage::curl::CurlDownloadTransport>();
    if (more) more(p);
  };
  return options;
}

}  // namespace

NetStage::NetStage(HeadlessStageOptions options) : HeadlessStage(withCurl(std::move(options))) {}

bool NetStage::stepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (done()) return true;
    stepFrames(1);
    // Asks again after the step, so the frame that completes the wait returns without sleeping.
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop asks before each step; with `maxFrames` 0 this is the only check.
  return done();
}

}  // namespace stagetest
