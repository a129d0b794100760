// Two stages side by side in one process, each on the curl transports against a local server:
// each loads scene files, plays their timelines, looks up nodes and downloads through its own
// services, and neither sees the other's trace, misses, files or stage time. The older stage
// works after the newer one was made (that is when a process-wide "current" stage would go
// wrong).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "stage/network.h"
#include "stage/scene.h"
#include "stage/scene_files.h"
#include "stage/timeline.h"
#include "support/http_test_server.h"
#include "support/net_stage.h"
#include "support/temp_dir.h"

namespace {

using Misses = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kPanel = "tl_panel.csb";

// What one stage does: a scene with the panel of a scene file and its timeline sliding the
// row, a lookup that misses, a feed request and a picture download.
struct StageWork {
  StageWork(stagetest::NetStage& net, const stagetest::HttpTestServer& server,
            const std::string& who)
      : net(net), downloader(net.stage()) {
    tree = stage::loadSceneNode(net.stage(), kPanel);
    EXPECT_NE(tree, nullptr);
    if (tree == nullptr) return;
    EXPECT_EQ(tree->lookup("absent-" + who), nullptr);
    auto scene = stage::Scene::create();
    scene->addChild(tree);
    net->runWithScene(scene);
    timeline = stage::loadTimeline(net.stage(), kPanel);
    tree->runAction(timeline);
    timeline->play("slide", false);
    net->http().get(server.url("/feed-" + who), who,
                    [this](const stage::HttpResponse& r) { body = r.body; });
    downloader.setOnSuccess([this](const stage::DownloadTask&) { downloaded = true; });
    picture = net.writableDir() + "/picture-" + who + ".png";
    downloader.createDownloadFileTask(server.url("/picture-" + who), picture, who);
  }
  bool done() const { return downloaded && !body.empty(); }
  stage::Node* row() const { return tree->findByPath("row/btn1"); }

  stagetest::NetStage& net;
  stage::Downloader downloader;
  std::shared_ptr<stage::Node> tree;
  std::shared_ptr<stage::Timeline> timeline;
  std::string body, picture;
  bool downloaded = false;
};

TEST(TwoStages, EachLoadsPlaysAndDownloadsOnItsOwnServices) {
  stagetest::HttpTestServer server;
  for (const char* who : {"older", "newer"}) {
    server.route(std::string("/feed-") + who, stagetest::textRoute(std::string("feed of ") + who));
    server.route(std::string("/picture-") + who, stagetest::textRoute(std::string("pic ") + who));
  }
  stagetest::NetStage older, newer;
  StageWork a(older, server, "older");  // the older stage works after the newer was made
  StageWork b(newer, server, "newer");
  ASSERT_TRUE(a.tree && b.tree);

  // Ten frames of the older stage, then the newer runs alone until both transfers are in.
  older.stepFrames(10);
  ASSERT_TRUE(newer.stepUntil([&] { return b.done(); }));
  ASSERT_TRUE(older.stepUntil([&] { return a.done(); }));

  EXPECT_EQ(a.body, "feed of older");
  EXPECT_EQ(b.body, "feed of newer");
  EXPECT_EQ(stagetest::readFile(a.picture), "pic older");
  EXPECT_EQ(stagetest::readFile(b.picture), "pic newer");
  for (stagetest::NetStage* net : {&older, &newer}) {
    const bool isOlder = net == &older;
    SCOPED_TRACE(isOlder ? "older" : "newer");
    const std::string own = isOlder ? "older" : "newer", other = isOlder ? "newer" : "older";
    EXPECT_EQ(net->trace.count("http"), 1u);
    EXPECT_EQ(net->trace.count("http-done"), 1u);
    EXPECT_EQ(net->trace.count("download"), 1u);
    EXPECT_EQ(net->trace.count("download-done"), 1u);
    EXPECT_TRUE(net->trace.contains("http", {{"url", server.url("/feed-" + own)}, {"tag", own}}));
    EXPECT_FALSE(net->trace.contains("http", {{"tag", other}}));
    EXPECT_EQ((*net)->missing().entries(), (Misses{{"node", "absent-" + own}, {"node", "ghost"}}))
        << "its own lookup and its own timeline's track";
  }

  // Each timeline runs on the time of its own stage. The older has stepped its ten frames at
  // least (no more when its transfers were in by then).
  EXPECT_GE(older->frame(), 10u);
  const auto framesOf = [](const StageWork& w) { return w.timeline->currentFrame(); };
  EXPECT_EQ(framesOf(a), std::min<int>(40 + 2 * static_cast<int>(older->frame()), 80));
  EXPECT_EQ(framesOf(b), std::min<int>(40 + 2 * static_cast<int>(newer->frame()), 80));
}

}  // namespace
