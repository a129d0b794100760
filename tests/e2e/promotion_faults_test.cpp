// The promotion screens against a feed server that misbehaves (tests/e2e/fault_server.py, one
// server a test on 127.0.0.1, bounded in time): the game launches on the promotion test screen,
// its feeds and pictures are fetched through libcurl behind the headless run's transfer gate,
// and a second screen shows the banner, the more-apps screen and the exit menu with what
// arrived. Each fault must leave: no crash, every frame valid, no frame that waited for a
// transfer to its limit (each transfer's completion in the frame after its start), nothing
// written outside the data directory, no partial file, the scene file's pictures where the
// downloaded ones are broken, at most the entries the screens show in the store, and no store
// link that is not a plain one.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/app_entry.h"
#include "app/app_names.h"
#include "curl/curl_download_transport.h"
#include "curl/curl_http_transport.h"
#include "frame_loops.h"
#include "promotion/promotion_feed_names.h"
#include "promotion/promotion_names.h"
#include "sdl/sdl_image_decoder.h"
#include "stage/picture_file.h"
#include "stage/scene.h"
#include "stage/scene_files.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/headless_stage.h"
#include "support/temp_dir.h"
#include "transfer_gate.h"

namespace {

namespace fs = std::filesystem;
namespace names = stablestyle::promotion_names;
using stablestyle::desktop::HeadlessLoop;
using stablestyle::desktop::TransferGate;

// The fault server as a child process: started with a lifetime, stopped by SIGTERM.
class FaultServer {
 public:
  static constexpr int kLifetimeSeconds = 150;

  FaultServer() {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      const std::string script = std::string(STABLESTYLE_E2E_DIR) + "/fault_server.py";
      const std::string feed = std::string(STAGE_BINARY_DIR) + "/promotion-feed";
      const std::string lifetime = std::to_string(kLifetimeSeconds);
      execlp("python3", "python3", script.c_str(), "--feed", feed.c_str(), "--lifetime",
             lifetime.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    if (FILE* in = fdopen(out[0], "r")) {
      if (std::fscanf(in, "%d", &port_) != 1) port_ = 0;
      std::fclose(in);
    }
  }
  ~FaultServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  int port() const { return port_; }
  std::string base(const std::string& fault) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + fault;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// A fault of the server, and whether it breaks the pictures the feeds name (the screens must
// then keep the scene file's pictures).
struct Fault {
  const char* name;
  bool breaksPictures;
};

void PrintTo(const Fault& f, std::ostream* out) { *out << f.name; }

const Fault kFaults[] = {
    {"good", false},
    {"garbage", false},
    {"empty", false},
    {"not-found", false},
    {"server-error", false},
    {"redirect-file-feed", false},
    {"redirect-file-picture", true},
    {"redirect-loop", false},
    {"dot-dot", true},
    {"endless-feed", false},
    {"endless-picture", true},
    {"drip-feed", false},
    {"drip-picture", true},
    {"huge-header", false},
    {"cut-picture", true},
    {"truncated-picture", true},
    {"html-picture", true},
    {"huge-picture", true},
    {"many-entries", false},
    {"many-small-entries", false},
    {"huge-feed", false},
    {"control-link", false},
};

class PromotionFaults : public ::testing::TestWithParam<Fault> {
 protected:
  PromotionFaults()
      : dataDir_(outer_.file("data")), h_(options()), app_(demo(), server_.base(GetParam().name)) {}

  stagetest::HeadlessStageOptions options() {
    fs::create_directories(dataDir_);
    stagetest::HeadlessStageOptions o;
    o.realAssets = true;
    o.sqliteSettings = true;
    o.writableDir = dataDir_;
    for (const char* dir : stablestyle::app_names::kSearchDirectories) o.searchPaths.push_back(dir);
    o.platformSetup = [gate = gate_](stage::Platform& p) {
      p.images = std::make_unique<stage::sdl::SdlImageDecoder>();
      p.http = std::make_unique<stablestyle::desktop::GatedHttpTransport>(
          std::make_unique<stage::curl::CurlHttpTransport>(), gate);
      p.downloads = std::make_unique<stablestyle::desktop::GatedDownloadTransport>(
          std::make_unique<stage::curl::CurlDownloadTransport>(), gate);
    };
    return o;
  }
  static std::function<std::shared_ptr<stage::Scene>(stage::Stage&)> demo() {
    return [](stage::Stage& s) { return stablestyle::makeSceneByName(s, "promotion-demo"); };
  }

  // Frames as the headless program runs them: the gate settles first (counting the settles
  // that gave up on a transfer), then the frame steps and is validated.
  void stepSeconds(double seconds) {
    for (int i = h_.framesFor(seconds); i > 0; --i) {
      if (!gate_->settle(HeadlessLoop::kTransferLimit)) ++givenUp_;
      h_.stepFrames(1);
    }
  }

  stage::Node* below(const std::string& owner, const std::string& name) {
    stage::Scene* scene = h_->runningScene();
    stage::Node* top = scene != nullptr ? scene->findShallowest(owner) : nullptr;
    return top != nullptr ? top->findShallowest(name) : nullptr;
  }
  void tap(stage::Node* n) {
    if (n == nullptr || n->parent() == nullptr) return;
    const stage::Vec2 p = n->parent()->convertToWorldSpace(n->boundingBox().center());
    h_->touch(stage::TouchPhase::began, 0, p);
    h_->touch(stage::TouchPhase::ended, 0, p);
    stepSeconds(1.0 / 30);
  }
  static std::string pictureOf(stage::Node* n) {
    auto* sprite = dynamic_cast<stage::Sprite*>(n);
    return sprite != nullptr && sprite->texture() ? sprite->texture()->name() : "";
  }
  // The pictures a scene file's sprites show, by node name.
  std::map<std::string, std::string> sceneFilePictures(const char* file,
                                                       const std::vector<std::string>& nodes) {
    std::map<std::string, std::string> out;
    auto root = stage::loadSceneNode(h_.stage(), file);
    for (const std::string& name : nodes) {
      out[name] = root != nullptr ? pictureOf(root->findShallowest(name)) : "";
    }
    return out;
  }
  static std::vector<std::string> tiles() {
    std::vector<std::string> out;
    for (int i = 0; i < 11; ++i) out.push_back(names::moreAppsTileNode(i));
    return out;
  }

  // Launch, the feeds, then the banner, the more-apps screen and the exit menu of a second
  // screen built after everything arrived; the pictures they showed are kept for the checks.
  void play() {
    ASSERT_GT(server_.port(), 0) << "the fault server did not start";
    ASSERT_TRUE(app_.didFinishLaunching(h_.stage()));
    stepSeconds(3.0);
    tap(below(names::kBannerLayerName, names::kBannerCrossNode));
    stepSeconds(2.5);
    tap(below("PromotionDemo", "nextButton"));
    stepSeconds(3.0);
    bannerPicture_ = pictureOf(below(names::kBannerLayerName, names::kBannerPictureNode));
    tap(below(names::kBannerLayerName, names::kBannerPictureNode));  // its store link
    tap(below(names::kBannerLayerName, names::kBannerCrossNode));
    stepSeconds(2.5);
    tap(below("PromotionDemo", "promotionButton"));
    stepSeconds(1.5);
    for (const std::string& tile : tiles()) {
      tilePictures_[tile] = pictureOf(below(names::kMoreAppsLayerName, tile));
    }
    tap(below(names::kMoreAppsLayerName, names::moreAppsTileNode(0)));  // its store link
    stepSeconds(1.0);
    tap(below(names::kMoreAppsLayerName, names::kMoreAppsCrossNode));
    stepSeconds(2.5);
    h_->key(stage::KeyCode::back, true);
    h_->key(stage::KeyCode::back, false);
    stepSeconds(1.5);
    EXPECT_TRUE(h_->settings().getBool(names::kExitVisibleKey, false)) << "the exit panel shows";
    tap(below(names::kExitMenuLayerName, names::kExitNoNode));
    stepSeconds(2.0);
  }

  // Every transfer's completion came in the frame after its start, in the order they started.
  void checkTransferFrames(const char* start, const char* done, const char* key) {
    const auto starts = h_.trace.named(start);
    const auto dones = h_.trace.named(done);
    ASSERT_EQ(starts.size(), dones.size()) << start << " without " << done;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      EXPECT_EQ(dones[i].fields.at(key), starts[i].fields.at(key));
      EXPECT_EQ(dones[i].frame, starts[i].frame + 1) << starts[i].fields.dump();
    }
  }

  void checkFiles() {
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(outer_.path())) {
      beside.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(beside, std::vector<std::string>{"data"}) << "files beside the data directory";
    std::uintmax_t settingsBytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dataDir_)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".part-"), std::string::npos) << "a partial download: " << name;
      if (name.starts_with("settings.sqlite")) settingsBytes += entry.file_size();
    }
    EXPECT_LT(settingsBytes, 1024u * 1024u) << "the settings store took in the feed";
    // A download that failed leaves nothing under its name (the data directory was empty).
    std::map<std::string, bool> lastOk;
    for (const auto& e : h_.trace.named("download-done"))
      lastOk[e.fields.at("path")] = e.fields.at("ok");
    for (const auto& [path, ok] : lastOk) {
      EXPECT_TRUE(ok || !fs::exists(path)) << "a failed download left " << path;
    }
  }

  void checkStoreAndLinks() {
    for (const auto& e : h_.trace.named("store")) {
      EXPECT_NE(e.fields.at("key"), stablestyle::feed_names::moreAppNameKey(11))
          << "more-apps entries past those the screen shows are stored";
    }
    for (const auto& e : h_.trace.named("url")) {
      const std::string url = e.fields.at("url");
      for (char c : url) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << url;
      EXPECT_FALSE(url.starts_with("file:")) << url;
    }
    // Only downloaded pictures may be refused ("picture-too-large" for a header past the
    // renderer's largest texture); nothing of the pack goes missing.
    for (const auto& e : h_.trace.named("missing")) {
      const std::string kind = e.fields.at("kind"), name = e.fields.at("name");
      EXPECT_TRUE(kind.starts_with("picture") && name.starts_with(dataDir_ + "/"))
          << e.fields.dump();
    }
  }

  stagetest::TempDir outer_;
  std::string dataDir_;
  std::shared_ptr<TransferGate> gate_ = std::make_shared<TransferGate>();
  FaultServer server_;
  stagetest::HeadlessStage h_;
  stablestyle::AppDelegate app_;
  int givenUp_ = 0;
  std::string bannerPicture_;
  std::map<std::string, std::string> tilePictures_;
};

TEST_P(PromotionFaults, TheScreensHoldUp) {
  play();
  EXPECT_EQ(givenUp_, 0) << "a frame waited the full " << HeadlessLoop::kTransferLimit.count()
                         << " s for a transfer";
  EXPECT_GT(h_.trace.count("http"), 0u) << "the feeds were asked for";
  checkTransferFrames("http", "http-done", "url");
  checkTransferFrames("download", "download-done", "path");
  checkFiles();
  checkStoreAndLinks();

  const auto banner = sceneFilePictures(names::kBannerFile, {names::kBannerPictureNode});
  const auto tilesOfTheFile = sceneFilePictures(names::kMoreAppsFile, tiles());
  if (GetParam().breaksPictures) {
    EXPECT_EQ(bannerPicture_, banner.at(names::kBannerPictureNode));
    EXPECT_EQ(tilePictures_, tilesOfTheFile);
  } else if (std::string(GetParam().name) == "good") {
    EXPECT_EQ(bannerPicture_, dataDir_ + "/" + stablestyle::feed_names::bannerFileName(1));
    EXPECT_NE(tilePictures_, tilesOfTheFile);
    EXPECT_EQ(h_.trace.count("url"), 2u) << "the banner's and the first tile's store links";
  }
  h_->missing().clear();
}

INSTANTIATE_TEST_SUITE_P(Faults, PromotionFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
