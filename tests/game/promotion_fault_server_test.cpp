// The promotion screens against a server that misbehaves (scripts/fault-feed-server.py, on
// 127.0.0.1, bounded in time): for every fault the feeds are asked for, the pictures fetched,
// and the banner and the more-apps screen built and tapped. Nothing crashes, no frame waits on
// the network, nothing is written outside the writable directory, no partial file is left, a
// picture that is not whole leaves the scene file's own, and no link with a control character
// is opened.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/app_delegate.h"
#include "app/app_names.h"
#include "promotion/promotion.h"
#include "promotion/promotion_demo.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/net_stage.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The fault server as a child process, for as long as this object lives.
class FaultServer {
 public:
  FaultServer() {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = std::string(STAGE_SOURCE_DIR) + "/scripts/fault-feed-server.py";
    const std::string picture = std::string(STAGE_ASSET_ROOT) + "/promotion/bigBannerDefault.png";
    std::vector<char*> argv = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                               const_cast<char*>(picture.c_str()), const_cast<char*>("120"),
                               nullptr};
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (FILE* in = ::fdopen(out[0], "r")) {
      if (std::fscanf(in, "%d", &port_) != 1) port_ = 0;
      std::fclose(in);
    }
  }
  ~FaultServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  int port() const { return port_; }
  std::string base(const std::string& fault) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + fault;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// What each fault must leave: whether the banner's downloaded picture shows, and whether a tap
// on the banner opens its link (it does once a picture task of the feed completed, whether or
// not the file is a whole picture; the sprite then keeps the scene file's picture).
struct Fault {
  const char* name;
  bool picturesLand;
  bool linkOpens;
};

const Fault kFaults[] = {
    {"ok", true, true},
    {"garbage", false, false},
    {"empty", false, false},
    {"404", false, false},
    {"500", false, false},
    {"redirect-file", false, false},
    {"redirect-loop", false, false},
    {"dotdot", false, false},  // "../" is resolved by the client: the pictures are not there
    {"endless", false, false},
    {"drip", false, false},
    {"huge-header", false, false},
    {"cut-picture", false, false},
    {"short-picture", false, true},
    {"html-picture", false, true},
    {"huge-picture", false, true},
    {"many-entries", true, true},  // the more-apps feed is over its size limit
    {"control-link", true, false},
};

stagetest::HeadlessStageOptions screenOptions() {
  stagetest::HeadlessStageOptions o;
  o.realAssets = true;
  for (const char* dir : stablestyle::app_names::kSearchDirectories) o.searchPaths.push_back(dir);
  return o;
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

class PromotionFaults : public ::testing::Test {
 protected:
  // Steps frames until every transfer asked for has come back (a generous bound for a broken
  // client); returns the longest real time one frame took.
  double settle(stagetest::NetStage& net) {
    double longest = 0;
    for (int frame = 0; frame < 20000; ++frame) {
      const auto begun = std::chrono::steady_clock::now();
      net.stepFrames(1);
      longest = std::max(
          longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
      if (net.trace.count("http-done") == net.trace.count("http") &&
          net.trace.count("download-done") == net.trace.count("download")) {
        return longest;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ADD_FAILURE() << "transfers did not come back";
    return longest;
  }

  FaultServer server;
};

TEST_F(PromotionFaults, EveryFaultOfTheServerIsSurvived) {
  ASSERT_NE(server.port(), 0) << "the fault server did not start";
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    stagetest::TempDir data;
    const fs::path writable = fs::path(data.path()) / "data";
    fs::create_directories(writable);
    stagetest::HeadlessStageOptions options = screenOptions();
    options.writableDir = writable.string();
    stagetest::NetStage net(options);
    stablestyle::AppDelegate app{{}, server.base(fault.name)};
    app.attach(net.stage());
    if (net->view() == nullptr) net->setView(std::make_unique<stage::View>("thisGame"));
    net->view()->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::exactFit);
    const std::set<std::string> around = namesIn(data.path());

    // Launch asks for both feeds; their pictures follow.
    net->runWithScene(stablestyle::PromotionDemo::scene(net.stage()));
    stablestyle::Promotion::instance()->callforMoreApps();
    stablestyle::Promotion::instance()->callForLinks();
    EXPECT_LT(settle(net), 2.0) << "a frame waited on the network";
    settle(net);  // the pictures of the feeds

    // A new screen shows what arrived; its banner picture is tapped.
    net->runWithScene(stablestyle::PromotionDemo::scene(net.stage()));
    net.stepFrames(40);
    auto* picture = dynamic_cast<stage::Sprite*>(net->runningScene()->findShallowest("white"));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->texture(), nullptr) << "the banner's picture is never empty";
    const bool landed = picture->texture()->name() != "promotion/bigBannerDefault.png";
    EXPECT_EQ(landed, fault.picturesLand);
    const stage::Vec2 at = picture->parent()->convertToWorldSpace(picture->boundingBox().center());
    net->touch(stage::TouchPhase::began, 1, at);
    net->touch(stage::TouchPhase::ended, 1, at);
    net.stepFrames(2);
    EXPECT_EQ(net.rec.urls->opened.empty(), !fault.linkOpens);
    // The more-apps screen opens; every tile is tapped.
    const auto tapAt = [&](stage::Node* n) {
      if (n == nullptr || n->parent() == nullptr) return;
      const stage::Vec2 p = n->parent()->convertToWorldSpace(n->boundingBox().center());
      net->touch(stage::TouchPhase::began, 1, p);
      net->touch(stage::TouchPhase::ended, 1, p);
      net.stepFrames(2);
    };
    tapAt(net->runningScene()->findShallowest("cross"));
    net.stepFrames(70);
    tapAt(net->runningScene()->findShallowest("promotionButton"));
    net.stepFrames(30);
    for (int i = 0; i < 11; ++i) {
      tapAt(net->runningScene()->findShallowest("exitAd_" + std::to_string(i)));
    }
    EXPECT_LT(net.trace.count("store"), 400u) << "the settings writes stay bounded";
    for (const std::string& url : net.rec.urls->opened) {
      EXPECT_EQ(url.find('\n'), std::string::npos) << url;
    }

    // Once the transfers these screens asked for are back: nothing beside the writable
    // directory, nothing partial in it.
    settle(net);
    EXPECT_EQ(namesIn(data.path()), around);
    for (const std::string& name : namesIn(writable)) {
      EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
      EXPECT_TRUE(name.starts_with("gameName") || name.starts_with("moregameName"))
          << "unexpected file " << name;
    }
    net->missing().clear();
  }
}

}  // namespace
