#pragma once
// A headless stage whose HTTP and download ports are the curl transports, for tests against
// the test HTTP server, and a frame loop that runs until the awaited completions arrived.
//
//   stagetest::NetStage net;
//   net->http().get(server.url("/feed"), "tag", [&](const stage::HttpResponse& r) { ... });
//   ASSERT_TRUE(net.stepUntil([&] { return done; }));

#include <functional>

#include "support/headless_stage.h"

namespace stagetest {

class NetStage : public HeadlessStage {
 public:
  explicit NetStage(HeadlessStageOptions options = {});
  // Steps frames (pausing briefly between them, for the transfers run in real time) until
  // `done()` holds. False when `maxFrames` passed first: a bound for a broken transport, far
  // above what a working one needs, not a measurement.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 30000);
};

}  // namespace stagetest
