#pragma once
// The dress-up activity on the real asset pack, played from the start of play (1.5 s after the
// banner has closed), with a camera that writes given pictures as its captures.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "activities/game_play_scence_dress_up.h"
#include "stage/ports.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/activity_play.h"

namespace stagetest {

// A renderer whose captures are copies of fixture pictures, one after another; with none left
// (or none given) a capture fails.
class FixtureCamera : public stage::Renderer {
 public:
  explicit FixtureCamera(std::vector<std::string> pictures) : pictures_(std::move(pictures)) {}
  void renderFrame(const stage::DrawList&) override {}
  bool writeLastFrame(const std::string& path) override {
    if (next_ >= pictures_.size()) return false;
    std::error_code ec;
    std::filesystem::copy_file(pictures_[next_++], path,
                               std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
  }
  bool hasPixels() const override { return true; }

 private:
  std::vector<std::string> pictures_;
  std::size_t next_ = 0;
};

class DressUpPlay : public ActivityPlay {
 public:
  static constexpr const char* kLayerName = "GamePlayScenceDressUp";
  static constexpr double kStartDelay = 1.5;

  void startPlaying() {
    layer = ActivityPlay::startPlaying<stablestyle::GamePlayScenceDressUp>(kLayerName, kStartDelay);
  }
  // Captures copy these pictures in turn.
  void useCamera(std::vector<std::string> pictures) {
    h->platform().renderer = std::make_unique<FixtureCamera>(std::move(pictures));
  }

  // Opens `category` and picks the thumbnail of `slot` on the page shown; the finger stays
  // down on the picked item.
  void pick(int category, int slot) {
    tapNode("btn" + std::to_string(category));
    down(centreOf(thumbnail(category, layer->currentPageShown(), slot)));
  }
  // Picks and carries the item onto the drop zone of `zone`, lifting the finger there.
  void carry(int category, int slot, int zone) {
    pick(category, slot);
    const stage::Vec2 from = finger;
    const stage::Vec2 to = centreOf("applyitem" + std::to_string(zone));
    for (int i = 1; i <= 10; ++i) move(from + (to - from) * (static_cast<float>(i) / 10));
    up();
    h.stepFrames(1);
  }
  static std::string thumbnail(int category, int page, int slot) {
    return "thumb" + std::to_string(category) + "-" + std::to_string(page) + "-" +
           std::to_string(slot);
  }
  // The thumbnails of `category` that are shown, as "page-slot" texts.
  std::vector<std::string> shownThumbnails(int category) {
    std::vector<std::string> out;
    for (int q = 0; q < 4; ++q) {
      for (int s = 0; s < 3; ++s) {
        if (isShown(thumbnail(category, q, s))) {
          out.push_back(std::to_string(q) + "-" + std::to_string(s));
        }
      }
    }
    return out;
  }
  // The picture a sprite shows, by the name it was asked for; "" for none.
  std::string pictureOf(const std::string& path) {
    auto* sprite = dynamic_cast<stage::Sprite*>(nodeAt(path));
    EXPECT_NE(sprite, nullptr) << path;
    return sprite != nullptr && sprite->texture() ? sprite->texture()->name() : "";
  }

  stablestyle::GamePlayScenceDressUp* layer = nullptr;
};

}  // namespace stagetest
