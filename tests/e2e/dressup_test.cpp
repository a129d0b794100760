// The dress-up activity played by tests/e2e/dressup.script on the real `stablestyle` binary:
// an item of each category put on the pony, then two snapshots. The trace must show the sounds
// of each placement, both captures written, nothing looked up in vain; the snapshot file must be
// a PNG of the screen that shows the dressed pony. The screenshots are copied to
// <build>/e2e-shots/dressup for people to look at.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using nlohmann::json;

std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

struct Picture {
  explicit Picture(const std::string& path) : surface(IMG_Load(path.c_str())) {
    if (surface != nullptr) {
      SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(surface);
      surface = rgb;
    }
  }
  ~Picture() { SDL_FreeSurface(surface); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  // Red, green, blue of the pixel at (x, y) of the design area (origin bottom left).
  std::array<int, 3> at(int x, int y) const {
    const auto* row =
        static_cast<const std::uint8_t*>(surface->pixels) + (surface->h - 1 - y) * surface->pitch;
    return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
  }
  SDL_Surface* surface;
};

// The mean colour of the 8 x 8 block whose bottom-left corner is (x, y).
std::array<int, 3> blockMean(const Picture& p, int x, int y) {
  std::array<int, 3> sum{};
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 8; ++dx) {
      const auto c = p.at(x + dx, y + dy);
      for (int i = 0; i < 3; ++i) sum[i] += c[i];
    }
  }
  for (int& v : sum) v /= 64;
  return sum;
}

// The share of 8 x 8 blocks of the box (x0, y0)-(x1, y1) whose mean colours differ clearly
// between two pictures (blocks, so that outlines moved by a few points count little).
double differingShare(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  int differing = 0, all = 0;
  for (int y = y0; y + 8 <= y1; y += 8) {
    for (int x = x0; x + 8 <= x1; x += 8) {
      const auto p = blockMean(a, x, y), q = blockMean(b, x, y);
      int d = 0;
      for (int i = 0; i < 3; ++i) d += std::abs(p[i] - q[i]);
      differing += d > 60 ? 1 : 0;
      ++all;
    }
  }
  return static_cast<double>(differing) / all;
}

class DressUpEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static stagetest::TempDir dir;
    shotDir = dir.file("shots");
    dataDir = dir.file("data");
    const std::string traceFile = dir.file("trace.jsonl");
    const std::string command =
        shellQuoted(STABLESTYLE_BINARY) + " --headless --scene dressup --seed 5 --assets " +
        shellQuoted(STAGE_ASSET_ROOT) + " --data " + shellQuoted(dataDir) + " --shots " +
        shellQuoted(shotDir) + " --script " +
        shellQuoted(std::string(STABLESTYLE_E2E_DIR) + "/dressup.script") + " --trace " +
        shellQuoted(traceFile) + " 2>" + shellQuoted(dir.file("stderr.txt"));
    const int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) trace.push_back(json::parse(line));
    keepShots();
  }

  // Copies the screenshots and the snapshot where people look for them.
  static void keepShots() {
    const std::filesystem::path kept = std::string(STAGE_BINARY_DIR) + "/e2e-shots/dressup";
    std::error_code ignored;
    std::filesystem::create_directories(kept, ignored);
    for (const auto& entry : std::filesystem::directory_iterator(shotDir, ignored)) {
      std::filesystem::copy_file(entry.path(), kept / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing, ignored);
    }
    std::filesystem::copy_file(dataDir + "/GalleryImageName.png", kept / "GalleryImageName.png",
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }

  static std::vector<json> named(const std::string& ev) {
    std::vector<json> out;
    for (const json& e : trace) {
      if (e["ev"] == ev) out.push_back(e);
    }
    return out;
  }

  // The effects of the play, selection sounds left out, the random ones by their folder.
  static std::vector<std::string> playSounds() {
    std::vector<std::string> out;
    for (const json& e : named("effect")) {
      std::string path = e["path"];
      if (path == "sounds/selection.mp3") continue;
      for (const char* folder : {"sounds/DressUpitemApply/", "sounds/Exp/"}) {
        if (path.rfind(folder, 0) == 0) path = folder;
      }
      out.push_back(path);
    }
    return out;
  }

  static inline int status = -1;
  static inline std::string shotDir, dataDir;
  static inline std::vector<json> trace;
};

TEST_F(DressUpEndToEnd, TheScriptRunsToTheEndAndLooksUpNothingInVain) {
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back()["ev"], "quit");
  for (const json& e : named("missing")) ADD_FAILURE() << e.dump();
  std::vector<std::string> scenes;
  for (const json& e : named("scene")) scenes.push_back(e["name"]);
  EXPECT_EQ(scenes, std::vector<std::string>{"GamePlayScenceDressUp"});
}

TEST_F(DressUpEndToEnd, EveryPlacementAndSnapshotSounds) {
  const std::vector<std::string> placed = {"sounds/DressUpitemApply/", "sounds/Exp/"};
  std::vector<std::string> expected = {"sounds/DressUpstart.mp3"};
  for (int category = 0; category < 4; ++category) {
    expected.insert(expected.end(), placed.begin(), placed.end());
  }
  for (const char* sound : {"sounds/camera.mp3", "sounds/completion.mp3", "sounds/save.mp3",
                            "sounds/camera.mp3", "sounds/completion.mp3"}) {
    expected.push_back(sound);
  }
  EXPECT_EQ(playSounds(), expected);
}

TEST_F(DressUpEndToEnd, BothCapturesAreWrittenIntoTheWritableDirectory) {
  const std::vector<json> captures = named("capture");
  ASSERT_EQ(captures.size(), 2u);
  for (const json& c : captures) {
    EXPECT_EQ(c["path"], "GalleryImageName.png");
    EXPECT_EQ(c["ok"], true);
  }
}

// The snapshot is the screen without its buttons: over each item it is close to the screenshot
// of the dressed pony (the pony breathes, so outlines move by a few points) and far from the
// undressed pony of the start.
TEST_F(DressUpEndToEnd, TheSnapshotIsAPictureOfTheDressedPony) {
  const Picture snapshot(dataDir + "/GalleryImageName.png");
  const Picture dressed(shotDir + "/dressup-dressed.png");
  const Picture undressed(shotDir + "/dressup-start.png");
  ASSERT_NE(snapshot.surface, nullptr) << IMG_GetError();
  ASSERT_NE(dressed.surface, nullptr);
  ASSERT_NE(undressed.surface, nullptr);
  EXPECT_EQ(snapshot.surface->w, 960);
  EXPECT_EQ(snapshot.surface->h, 640);
  struct Box {
    const char* what;
    int x0, y0, x1, y1;
  };
  const Box items[] = {{"saddle", 580, 300, 670, 370},
                       {"hat", 450, 460, 540, 530},
                       {"necklace", 480, 290, 545, 340},
                       {"boots", 500, 100, 720, 170}};
  for (const Box& b : items) {
    const double fromDressed = differingShare(snapshot, dressed, b.x0, b.y0, b.x1, b.y1);
    const double fromUndressed = differingShare(snapshot, undressed, b.x0, b.y0, b.x1, b.y1);
    EXPECT_GT(fromUndressed, 0.3) << b.what;
    EXPECT_LT(fromDressed, fromUndressed / 2) << b.what;
  }
  // No buttons in the snapshot: the camera button's place shows the backdrop.
  EXPECT_GT(differingShare(snapshot, dressed, 750, 10, 810, 70), 0.5) << "camera button";
}

}  // namespace
