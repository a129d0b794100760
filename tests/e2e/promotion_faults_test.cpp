// The promotion screens against a feed server that misbehaves (tests/e2e/fault_server.py, one
// server a test on 127.0.0.1, bounded in time): the game launches on the promotion test screen,
// its feeds and pictures are fetched through libcurl, either behind the headless run's transfer
// gate or on the transports' own threads as on a phone, and a second screen shows the banner,
// the more-apps screen (every tile tapped) and the exit menu with what arrived. Each fault must
// leave: no crash, every frame valid, no frame that took 2 s or more, behind the gate no frame
// that waited for a transfer to its limit (each transfer's completion in the frame after its
// start), nothing written outside the data directory, no partial file and no file but the
// settings store and the feeds' pictures, the pictures and the store links the fault's row
// says, bounded settings writes, at most the entries the screens show in the store, and no
// store link that is not a plain one.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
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

// What a screen shows: the picture downloaded from the feed, or the scene file's own.
enum class Shows { download, sceneFile };

// A fault of the server, what the banner and the more-apps tiles of the second screen show,
// and the store links that a tap on the banner and a tap on every tile open (ten with a whole
// feed: the banner's and nine of the tiles', tiles 6 to 8 opening the links of tiles 0 to 2
// and tiles 9 and 10 none; a picture that is not whole keeps its link).
struct Fault {
  const char* name;
  Shows banner;
  Shows tiles;
  int links;
};

constexpr Shows kDownload = Shows::download;
constexpr Shows kSceneFile = Shows::sceneFile;

const Fault kFaults[] = {
    {"good", kDownload, kDownload, 10},
    {"garbage", kSceneFile, kSceneFile, 0},
    {"empty", kSceneFile, kSceneFile, 0},
    {"not-found", kSceneFile, kSceneFile, 0},
    {"server-error", kSceneFile, kSceneFile, 0},
    {"redirect-file-feed", kSceneFile, kSceneFile, 0},
    {"redirect-file-picture", kSceneFile, kSceneFile, 0},
    {"redirect-loop", kSceneFile, kSceneFile, 0},
    {"dot-dot", kSceneFile, kSceneFile, 0},
    {"endless-feed", kSceneFile, kSceneFile, 0},
    {"endless-picture", kSceneFile, kSceneFile, 0},
    {"drip-feed", kSceneFile, kSceneFile, 0},
    {"drip-picture", kSceneFile, kSceneFile, 0},
    {"huge-header", kSceneFile, kSceneFile, 0},
    {"cut-picture", kSceneFile, kSceneFile, 0},
    {"truncated-picture", kSceneFile, kSceneFile, 10},
    {"html-picture", kSceneFile, kSceneFile, 10},
    {"huge-picture", kSceneFile, kSceneFile, 10},
    {"many-entries", kDownload, kSceneFile, 1},
    {"many-small-entries", kDownload, kDownload, 10},
    {"huge-feed", kSceneFile, kSceneFile, 0},
    {"control-link", kDownload, kDownload, 0},
};

// How the transfers run: behind the headless program's gate, which completes each in the
// frame after its start, or on the curl transports' threads, with frames going on meanwhile.
enum class Transfers { gated, threaded };

using Row = std::tuple<Fault, Transfers>;

void PrintTo(const Row& row, std::ostream* out) {
  *out << std::get<0>(row).name
       << (std::get<1>(row) == Transfers::gated ? " behind the gate" : " on threads");
}

class PromotionFaults : public ::testing::TestWithParam<Row> {
 protected:
  PromotionFaults()
      : dataDir_(outer_.file("data")), h_(options()), app_(demo(), server_.base(fault().name)) {}

  static const Fault& fault() { return std::get<0>(GetParam()); }
  static bool gated() { return std::get<1>(GetParam()) == Transfers::gated; }

  stagetest::HeadlessStageOptions options() {
    fs::create_directories(dataDir_);
    stagetest::HeadlessStageOptions o;
    o.realAssets = true;
    o.sqliteSettings = true;
    o.writableDir = dataDir_;
    for (const char* dir : stablestyle::app_names::kSearchDirectories) o.searchPaths.push_back(dir);
    o.platformSetup = [gate = gated() ? gate_ : nullptr](stage::Platform& p) {
      p.images = std::make_unique<stage::sdl::SdlImageDecoder>();
      p.http = std::make_unique<stage::curl::CurlHttpTransport>();
      p.downloads = std::make_unique<stage::curl::CurlDownloadTransport>();
      if (gate == nullptr) return;
      p.http = std::make_unique<stablestyle::desktop::GatedHttpTransport>(std::move(p.http), gate);
      p.downloads = std::make_unique<stablestyle::desktop::GatedDownloadTransport>(
          std::move(p.downloads), gate);
    };
    return o;
  }
  static std::function<std::shared_ptr<stage::Scene>(stage::Stage&)> demo() {
    return [](stage::Stage& s) { return stablestyle::makeSceneByName(s, "promotion-demo"); };
  }

  // Frames as the headless program runs them: behind the gate it settles first (counting the
  // settles that gave up on a transfer), then the frame steps, timed, and is validated.
  void stepSeconds(double seconds) {
    for (int i = h_.framesFor(seconds); i > 0; --i) {
      if (gated() && !gate_->settle(HeadlessLoop::kTransferLimit)) ++givenUp_;
      const auto begun = std::chrono::steady_clock::now();
      h_.stepFrames(1);
      longestFrame_ = std::max(longestFrame_, std::chrono::steady_clock::now() - begun);
    }
  }

  // Steps frames until every transfer asked for has come back and no new one started for a
  // few frames (at once behind the gate); a real-time bound for a broken client.
  void settleTransfers() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int quiet = 0; quiet < 5; ++quiet) {
      const bool back = h_.trace.count("http-done") == h_.trace.count("http") &&
                        h_.trace.count("download-done") == h_.trace.count("download");
      if (!back) quiet = -1;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the transfers did not come back";
        return;
      }
      stepSeconds(1.0 / 30);
      if (!back) std::this_thread::sleep_for(std::chrono::milliseconds(2));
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
    settleTransfers();  // the feeds and their pictures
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
    for (const std::string& tile : tiles()) {  // their store links
      tap(below(names::kMoreAppsLayerName, tile));
      stepSeconds(1.0);
    }
    tap(below(names::kMoreAppsLayerName, names::kMoreAppsCrossNode));
    stepSeconds(2.5);
    h_->key(stage::KeyCode::back, true);
    h_->key(stage::KeyCode::back, false);
    stepSeconds(1.5);
    EXPECT_TRUE(h_->settings().getBool(names::kExitVisibleKey, false)) << "the exit panel shows";
    tap(below(names::kExitMenuLayerName, names::kExitNoNode));
    stepSeconds(2.0);
    settleTransfers();
  }

  // Every transfer's completion came in the frame after its start, in the order they started.
  void checkTransferFrames(const char* start, const char* done, const char* key) {
    const auto starts = h_.trace.named(start);
    const auto dones = h_.trace.named(done);
    ASSERT_EQ(starts.size(), dones.size()) << start << " without " << done;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      EXPECT_EQ(dones[i].fieldJson(key), starts[i].fieldJson(key));
      EXPECT_EQ(dones[i].frame, starts[i].frame + 1) << starts[i].fieldsText();
    }
  }

  void checkFiles() {
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(outer_.path())) {
      beside.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(beside, std::vector<std::string>{"data"}) << "files beside the data directory";
    std::set<std::string> feedFiles;
    for (int i = 0; i < 2; ++i) feedFiles.insert(stablestyle::feed_names::bannerFileName(i));
    for (int i = 0; i < stablestyle::feed_names::kMoreAppsPictures; ++i) {
      feedFiles.insert(stablestyle::feed_names::moreAppFileName(i));
    }
    std::uintmax_t settingsBytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dataDir_)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".part-"), std::string::npos) << "a partial download: " << name;
      const bool settings = name.starts_with("settings.sqlite");
      EXPECT_TRUE(settings || (feedFiles.contains(name) && entry.path().parent_path() == dataDir_))
          << "a file that is neither the settings store nor a feed's picture: " << entry.path();
      if (settings) settingsBytes += entry.file_size();
    }
    EXPECT_LT(settingsBytes, 1024u * 1024u) << "the settings store took in the feed";
    // A download that failed leaves nothing under its name (the data directory was empty).
    std::map<std::string, bool> lastOk;
    for (const auto& e : h_.trace.named("download-done")) lastOk[e.text("path")] = e.flag("ok");
    for (const auto& [path, ok] : lastOk) {
      EXPECT_TRUE(ok || !fs::exists(path)) << "a failed download left " << path;
    }
  }

  void checkStoreAndLinks() {
    EXPECT_LT(h_.trace.count("store"), 400u) << "the settings writes stay bounded";
    for (const auto& e : h_.trace.named("store")) {
      EXPECT_NE(e.text("key"), stablestyle::feed_names::moreAppNameKey(11))
          << "more-apps entries past those the screen shows are stored";
    }
    for (const auto& e : h_.trace.named("url")) {
      const std::string url = e.text("url");
      for (char c : url) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << url;
      EXPECT_FALSE(url.starts_with("file:")) << url;
    }
    // Only downloaded pictures may be refused ("picture-too-large" for a header past the
    // renderer's largest texture); nothing of the pack goes missing.
    for (const auto& e : h_.trace.named("missing")) {
      const std::string kind = e.text("kind"), name = e.text("name");
      EXPECT_TRUE(kind.starts_with("picture") && name.starts_with(dataDir_ + "/"))
          << e.fieldsText();
    }
  }

  stagetest::TempDir outer_;
  std::string dataDir_;
  std::shared_ptr<TransferGate> gate_ = std::make_shared<TransferGate>();
  FaultServer server_;
  stagetest::HeadlessStage h_;
  stablestyle::AppDelegate app_;
  int givenUp_ = 0;
  std::chrono::steady_clock::duration longestFrame_{};
  std::string bannerPicture_;
  std::map<std::string, std::string> tilePictures_;
};

TEST_P(PromotionFaults, TheScreensHoldUp) {
  play();
  EXPECT_LT(longestFrame_, std::chrono::seconds(2)) << "a frame waited on the network";
  if (gated()) {
    EXPECT_EQ(givenUp_, 0) << "a frame waited the full " << HeadlessLoop::kTransferLimit.count()
                           << " s for a transfer";
    checkTransferFrames("http", "http-done", "url");
    checkTransferFrames("download", "download-done", "path");
  }
  EXPECT_GT(h_.trace.count("http"), 0u) << "the feeds were asked for";
  checkFiles();
  checkStoreAndLinks();

  const std::string bannerOfTheFile =
      sceneFilePictures(names::kBannerFile, {names::kBannerPictureNode})
          .at(names::kBannerPictureNode);
  const auto tilesOfTheFile = sceneFilePictures(names::kMoreAppsFile, tiles());
  ASSERT_FALSE(bannerPicture_.empty()) << "the banner shows a picture";
  if (fault().banner == Shows::download) {
    EXPECT_EQ(bannerPicture_, dataDir_ + "/" + stablestyle::feed_names::bannerFileName(1));
  } else {
    EXPECT_EQ(bannerPicture_, bannerOfTheFile);
  }
  if (fault().tiles == Shows::download) {
    for (const auto& [tile, picture] : tilePictures_) {
      EXPECT_TRUE(picture.starts_with(dataDir_ + "/")) << tile << " shows " << picture;
    }
  } else {
    EXPECT_EQ(tilePictures_, tilesOfTheFile);
  }
  std::string opened;
  for (const auto& e : h_.trace.named("url")) opened += "\n  " + e.fieldsText();
  EXPECT_EQ(h_.trace.count("url"), static_cast<std::size_t>(fault().links))
      << "store links opened by the taps on the banner and the tiles:" << opened;
  h_->missing().clear();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PromotionFaults,
    ::testing::Combine(::testing::ValuesIn(kFaults),
                       ::testing::Values(Transfers::gated, Transfers::threaded)),
    [](const auto& info) {
      std::string name = std::get<0>(info.param).name;
      std::replace(name.begin(), name.end(), '-', '_');
      return name + (std::get<1>(info.param) == Transfers::gated ? "_gated" : "_threaded");
    });

}  // namespace
