#pragma once
// An activity scene on the real asset pack, launched the way the game launches a screen, with
// a finger that plays it: taps and drags on named nodes or points, virtual time, and what the
// trace recorded. Header-only: the tests that use it link the game.
//
//   class DressUpPlay : public stagetest::ActivityPlay {};
//   TEST_F(DressUpPlay, ...) {
//     startPlaying<stablestyle::GamePlayScenceDressUp>("GamePlayScenceDressUp", 1.5);
//     tapNode("btn0");
//   }

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/app_names.h"
#include "promotion/promotion.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/texture.h"
#include "support/headless_stage.h"

namespace stagetest {

inline HeadlessStageOptions activityStageOptions() {
  HeadlessStageOptions o;
  o.realAssets = true;
  for (const char* dir : stablestyle::app_names::kSearchDirectories) o.searchPaths.push_back(dir);
  return o;
}

class ActivityPlay : public ::testing::Test {
 public:
  static constexpr int kFinger = 0;
  static constexpr double kFrame = 1.0 / 30;

  explicit ActivityPlay(HeadlessStageOptions options = activityStageOptions()) : h(options) {
    app.attach(h.stage());
    if (h->view() == nullptr) h->setView(std::make_unique<stage::View>("thisGame"));
    h->view()->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::exactFit);
  }

  // Every test ends with a consistent tree and nothing looked up in vain.
  void TearDown() override {
    EXPECT_EQ(h->validate(), "");
    EXPECT_EQ(missingList(), "");
  }

  // Runs a new `T` scene as the first scene (entered at stage time 0); returns its layer.
  template <class T>
  T* start(const std::string& layerName) {
    h->runWithScene(T::template makeScene<T>(h.stage()));
    T* layer = dynamic_cast<T*>(node(layerName));
    EXPECT_NE(layer, nullptr) << layerName;
    return layer;
  }
  // Starts the scene and closes the banner through the settings one frame later, so that the
  // play starts at the 2 s check; returns `startDelay` seconds after that.
  template <class T>
  T* startPlaying(const std::string& layerName, double startDelay) {
    const double entry = h->time();
    T* layer = start<T>(layerName);
    h.stepFrames(1);
    h->settings().setBool("BigBannerCross", true);
    waitUntil(entry + 2.0 + startDelay);
    return layer;
  }

  // Steps frames until stage time `t` (within the frame tolerance).
  void waitUntil(double t) {
    while (h->time() < t - 1e-6) h.stepFrames(1);
  }
  void wait(double seconds) { waitUntil(h->time() + seconds); }

  stage::Node* node(const std::string& name) {
    stage::Scene* scene = h->runningScene();
    return scene != nullptr ? scene->findShallowest(name) : nullptr;
  }
  // A path of child names below the shallowest node called by its first name.
  stage::Node* nodeAt(const std::string& path) {
    const auto slash = path.find('/');
    stage::Node* first = node(path.substr(0, slash));
    if (first == nullptr || slash == std::string::npos) return first;
    return first->findByPath(path.substr(slash + 1));
  }
  // The world centre of a node's bounding box.
  stage::Vec2 centreOf(const std::string& path) {
    stage::Node* n = nodeAt(path);
    EXPECT_NE(n, nullptr) << path;
    if (n == nullptr || n->parent() == nullptr) return {};
    return n->parent()->convertToWorldSpace(n->boundingBox().center());
  }
  bool isShown(const std::string& path) {
    stage::Node* n = nodeAt(path);
    EXPECT_NE(n, nullptr) << path;
    return n != nullptr && n->isVisible();
  }
  stage::Vec2 positionOf(const std::string& path) {
    stage::Node* n = nodeAt(path);
    EXPECT_NE(n, nullptr) << path;
    return n != nullptr ? n->position() : stage::Vec2{};
  }
  int opacityOf(const std::string& path) { return nodeAt(path)->opacity(); }
  // The picture a sprite shows, by the name it was asked for; "" for none.
  std::string pictureOf(const std::string& path) {
    auto* sprite = dynamic_cast<stage::Sprite*>(nodeAt(path));
    EXPECT_NE(sprite, nullptr) << path;
    return sprite != nullptr && sprite->texture() ? sprite->texture()->name() : "";
  }
  // Equal within a hundredth of a point (positions that went through a move).
  static bool near(stage::Vec2 a, stage::Vec2 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
  }
  // The name of a grid thumbnail.
  static std::string thumbnail(int category, int page, int slot) {
    return "thumb" + std::to_string(category) + "-" + std::to_string(page) + "-" +
           std::to_string(slot);
  }

  // --- the finger: input between frames, as the driver delivers it ---------------------------
  void down(stage::Vec2 p) {
    finger = p;
    h->touch(stage::TouchPhase::began, kFinger, p);
  }
  void move(stage::Vec2 p) {
    finger = p;
    h->touch(stage::TouchPhase::moved, kFinger, p);
  }
  void up() { h->touch(stage::TouchPhase::ended, kFinger, finger); }
  void tap(stage::Vec2 p) {
    down(p);
    up();
    h.stepFrames(1);
  }
  void tapNode(const std::string& path) { tap(centreOf(path)); }
  // Down at `from`, `steps` moves along the line to `to` (the finger stays down).
  void press(stage::Vec2 from, stage::Vec2 to, int steps = 10) {
    down(from);
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps));
  }
  // Down on `object`, moves to `target`, up, one frame.
  void drag(const std::string& object, const std::string& target, int steps = 10) {
    press(centreOf(object), centreOf(target), steps);
    up();
    h.stepFrames(1);
  }

  // `count` small moves around `p` (8 points on a circle of 8 points, in turn).
  void moveAround(stage::Vec2 p, int count) {
    for (int i = 0; i < count; ++i) {
      const double a = (i % 8) * 3.14159265358979 / 4;
      move(p +
           stage::Vec2{static_cast<float>(8 * std::cos(a)), static_cast<float>(8 * std::sin(a))});
    }
  }
  // Down on `tool`, one move onto `target`, `moves - 1` small moves around it, up.
  void rub(const std::string& tool, const std::string& target, int moves) {
    down(centreOf(tool));
    const stage::Vec2 to = centreOf(target);
    move(to);
    moveAround(to, moves - 1);
    up();
    h.stepFrames(1);
  }

  // --- what the trace recorded -------------------------------------------------------------
  std::size_t effectCount(const std::string& path) const {
    std::size_t n = 0;
    for (const stagetest::TraceRecord& e : h.trace.named("effect")) {
      if (e.text("path") == path) ++n;
    }
    return n;
  }
  // The stage times (rounded to 1/100 s) at which `path` was played.
  std::vector<double> effectTimes(const std::string& path) const {
    std::vector<double> out;
    for (const stagetest::TraceRecord& e : h.trace.named("effect")) {
      if (e.text("path") == path) out.push_back(std::round(e.t * 100) / 100);
    }
    return out;
  }
  // The effects played since the trace was last cleared, in order.
  std::vector<std::string> effects() const {
    std::vector<std::string> out;
    for (const stagetest::TraceRecord& e : h.trace.named("effect")) {
      out.push_back(e.text("path"));
    }
    return out;
  }
  std::vector<std::string> sceneNames() const {
    std::vector<std::string> out;
    for (const stagetest::TraceRecord& e : h.trace.named("scene")) {
      out.push_back(e.text("name"));
    }
    return out;
  }
  std::string missingList() {
    std::string out;
    for (const auto& [kind, name] : h.stage().missing().entries()) out += kind + " " + name + "\n";
    return out;
  }

  HeadlessStage h;
  stablestyle::AppDelegate app;  // owns the feed client and the host bridge
  stage::Vec2 finger;
};

}  // namespace stagetest
