#pragma once
// The spa activity on the real asset pack with a finger that plays it: rubs over its zones and
// the whole run of steps up to the one a test looks at. Header-only: the tests that use it link
// the game.

#include <cmath>
#include <string>

#include "activities/game_play_scene_spa.h"
#include "support/activity_play.h"

namespace stagetest {

// The eleven steps in the order they unlock one another.
enum class SpaStep {
  cream = 1,
  shower,
  towel,
  shampoo,
  rinse,
  dryer,
  comb,
  tweezers,
  steamer,
  style,
  styling,
};

class SpaPlay : public ActivityPlay {
 public:
  static constexpr const char* kLayerName = "GamePlaySceneSpa";
  // Where the face layers live inside the pony.
  static constexpr const char* kFace = "Pony/MainBone/BodyBone/NeckBone/faceBone/";

  // Starts the scene, closes the banner; returns when the face cream is armed (3 s after entry).
  void startPlaying() {
    layer = ActivityPlay::startPlaying<stablestyle::GamePlaySceneSpa>(kLayerName, 1.0);
  }

  stage::Vec2 positionOf(const std::string& path) {
    stage::Node* n = nodeAt(path);
    EXPECT_NE(n, nullptr) << path;
    return n != nullptr ? n->position() : stage::Vec2{};
  }
  int opacityOf(const std::string& path) {
    stage::Node* n = nodeAt(path);
    EXPECT_NE(n, nullptr) << path;
    return n != nullptr ? n->opacity() : -1;
  }
  int faceOpacity(const std::string& layerPath) {
    return opacityOf(std::string(kFace) + layerPath);
  }
  void setFaceOpacity(const std::string& layerPath, int opacity) {
    nodeAt(std::string(kFace) + layerPath)->setOpacity(static_cast<std::uint8_t>(opacity));
  }
  static bool near(stage::Vec2 a, stage::Vec2 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
  }

  // `count` small moves around `p` (8 points on a circle of 8 points, in turn).
  void moveAround(stage::Vec2 p, int count) {
    for (int i = 0; i < count; ++i) {
      const double a = (i % 8) * 3.14159265358979 / 4;
      move(p +
           stage::Vec2{static_cast<float>(8 * std::cos(a)), static_cast<float>(8 * std::sin(a))});
    }
  }
  // Down on `tool` and `moves` move events over the middle of `zone` (the finger stays down).
  void holdAndRub(const std::string& tool, const std::string& zone, int moves) {
    down(centreOf(tool));
    move(centreOf(zone));
    moveAround(centreOf(zone), moves - 1);
  }
  void rub(const std::string& tool, const std::string& zone, int moves) {
    holdAndRub(tool, zone, moves);
    up();
    h.stepFrames(1);
  }
  // Whether the held tool follows the finger to a point away from every zone.
  bool follows(const std::string& tool) {
    move(kAway);
    return positionOf(tool) == kAway;
  }
  static constexpr stage::Vec2 kAway{420, 300};

  // Plays every step before `step` from the start of play, so that `step`'s tool is armed.
  void playUpTo(SpaStep step) {
    for (int s = static_cast<int>(SpaStep::cream); s < static_cast<int>(step); ++s) {
      play(static_cast<SpaStep>(s));
    }
  }
  // Does one step and waits until the next tool is armed (and has come in).
  void play(SpaStep step) {
    switch (step) {
      case SpaStep::cream:
        rub("btn0", "dummy0", 241);
        return wait(2.5);
      case SpaStep::shower:
        rub("btn1", "dummy0", 236);
        return wait(2.5);
      case SpaStep::towel:
        rub("btn2", "dummy0", 236);
        return wait(2.5);
      case SpaStep::shampoo:
        drag("btn3", "dummy1");
        return wait(7.0);
      case SpaStep::rinse:
        rub("btn1", "dummy1", 236);
        return wait(5.5);
      case SpaStep::dryer:
        rub("btn4", "dummy1", 236);
        return wait(2.5);
      case SpaStep::comb:
        rub("btn5", "dummy3", 236);
        return wait(2.5);
      case SpaStep::tweezers:
        rub("btn6", "dummy2", 236);
        return wait(2.5);
      case SpaStep::steamer:
        drag("btn7", "dummy0");
        return wait(9.5);
      case SpaStep::style:
        tapNode("Colourgrid/style0");
        return wait(2.0);
      case SpaStep::styling:
        rub("btn8", "dummy1", 236);
        return wait(2.5);
    }
  }

  stablestyle::GamePlaySceneSpa* layer = nullptr;
};

}  // namespace stagetest
