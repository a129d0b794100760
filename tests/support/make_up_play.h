#pragma once
// The make-up activity on the real asset pack, played from the start of play (1.0 s after the
// banner has closed): a finger that picks a tool from the grid and rubs it over a zone.

#include <string>

#include "activities/game_play_scene_make_up.h"
#include "support/activity_play.h"

namespace stagetest {

class MakeUpPlay : public ActivityPlay {
 public:
  static constexpr const char* kLayerName = "GamePlaySceneMakeUp";
  static constexpr double kStartDelay = 1.0;
  // Where no tool reaches a zone.
  static constexpr stage::Vec2 kAway{380, 300};

  void startPlaying() {
    layer = ActivityPlay::startPlaying<stablestyle::GamePlaySceneMakeUp>(kLayerName, kStartDelay);
  }
  // Opens `category` and picks the thumbnail of `slot` on the page shown; the finger stays
  // down on the tool.
  void pick(int category, int slot) {
    tapNode("btn" + std::to_string(category));
    down(centreOf(thumbnail(category, layer->currentPageShown(), slot)));
  }
  // `count` move events over the middle of `zone` ("dumm0" the eyes, "dumm1" the mouth).
  void rubOver(const std::string& zone, int count) {
    move(centreOf(zone));
    moveAround(centreOf(zone), count - 1);
  }
  // Sprites of the pony's face by their path below the face bone.
  static std::string face(const std::string& path) {
    return "Pony/MainBone/BodyBone/NeckBone/faceBone/" + path;
  }

  stablestyle::GamePlaySceneMakeUp* layer = nullptr;
};

}  // namespace stagetest
