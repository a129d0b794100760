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

// The pictures a camera hands out as its captures, one after another.
struct CameraRoll {
  std::vector<std::string> pictures;
  std::size_t next = 0;
};

// A renderer whose captures are copies of the roll's pictures; with none left (or none given)
// a capture fails.
class FixtureCamera : public stage::Renderer {
 public:
  explicit FixtureCamera(std::shared_ptr<CameraRoll> roll) : roll_(std::move(roll)) {}
  void renderFrame(const stage::DrawList&) override {}
  bool writeLastFrame(const std::string& path) override {
    if (roll_->next >= roll_->pictures.size()) return false;
    std::error_code ec;
    std::filesystem::copy_file(roll_->pictures[roll_->next++], path,
                               std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
  }
  bool hasPixels() const override { return true; }

 private:
  std::shared_ptr<CameraRoll> roll_;
};

// The activity's stage with a fixture camera on `roll` for its renderer.
inline HeadlessStageOptions stageWithCamera(const std::shared_ptr<CameraRoll>& roll) {
  HeadlessStageOptions o = activityStageOptions();
  o.platformSetup = [roll](stage::Platform& p) {
    p.renderer = std::make_unique<FixtureCamera>(roll);
  };
  return o;
}

class DressUpPlay : public ActivityPlay {
 public:
  static constexpr const char* kLayerName = "GamePlayScenceDressUp";
  static constexpr double kStartDelay = 1.5;

  DressUpPlay() : DressUpPlay(std::make_shared<CameraRoll>()) {}
  explicit DressUpPlay(std::shared_ptr<CameraRoll> roll)
      : ActivityPlay(stageWithCamera(roll)), roll_(std::move(roll)) {}

  void startPlaying() {
    layer = ActivityPlay::startPlaying<stablestyle::GamePlayScenceDressUp>(kLayerName, kStartDelay);
  }
  // Captures copy these pictures in turn.
  void useCamera(std::vector<std::string> pictures) { *roll_ = {std::move(pictures), 0}; }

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
  stablestyle::GamePlayScenceDressUp* layer = nullptr;

 private:
  std::shared_ptr<CameraRoll> roll_;
};

}  // namespace stagetest
