#pragma once
// The cleaning activity on the real asset pack, launched the way the game launches a screen,
// with a finger that plays it: taps, drags and rubs on named nodes, and the whole run of steps
// up to the one a test looks at. Header-only: the tests that use it link the game.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "activities/game_play_scene_cleaning.h"
#include "app/app_delegate.h"
#include "app/app_names.h"
#include "promotion/promotion.h"
#include "stage/scene.h"
#include "support/headless_stage.h"

namespace stagetest {

inline HeadlessStageOptions cleaningStageOptions() {
  HeadlessStageOptions o;
  o.realAssets = true;
  for (const char* dir : stablestyle::app_names::kSearchDirectories) o.searchPaths.push_back(dir);
  return o;
}

// The steps of the activity in the order they unlock one another.
enum class CleaningStep {
  pot = 1,
  lantern,
  firstNail,
  secondNail,
  hammer,
  paint,
  rubbish,
  dust,
  web,
  bee,
};

class CleaningPlay : public ::testing::Test {
 public:
  static constexpr int kFinger = 0;
  static constexpr double kFrame = 1.0 / 30;

  explicit CleaningPlay(HeadlessStageOptions options = cleaningStageOptions()) : h(options) {
    app.attach(h.stage());
    if (h->view() == nullptr) h->setView(std::make_unique<stage::View>("thisGame"));
    h->view()->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::exactFit);
  }

  // Every test ends with a consistent tree and nothing looked up in vain.
  void TearDown() override {
    EXPECT_EQ(h->validate(), "");
    EXPECT_EQ(missingList(), "");
  }

  // Runs a new cleaning scene as the first scene (entered at stage time 0).
  void start() {
    h->runWithScene(stablestyle::GamePlaySceneCleaning::scene(h.stage()));
    layer = dynamic_cast<stablestyle::GamePlaySceneCleaning*>(node("GamePlaySceneCleaning"));
    ASSERT_NE(layer, nullptr);
  }

  // Starts the scene and closes the banner through the settings one frame later, so that the
  // play starts at the 2 s check; returns when the pot is armed, 4 s after entry.
  void startPlaying() {
    const double entry = h->time();
    start();
    h.stepFrames(1);
    h->settings().setBool("BigBannerCross", true);
    waitUntil(entry + 4.0);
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
  stage::Vec2 positionOf(const std::string& path) {
    stage::Node* n = nodeAt(path);
    EXPECT_NE(n, nullptr) << path;
    return n != nullptr ? n->position() : stage::Vec2{};
  }
  int opacityOf(const std::string& path) { return nodeAt(path)->opacity(); }
  // Equal within a hundredth of a point (positions that went through a move).
  static bool near(stage::Vec2 a, stage::Vec2 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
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
  // Down on `object`, `steps` moves along the line to `target`, up, one frame.
  void drag(const std::string& object, const std::string& target, int steps = 10) {
    down(centreOf(object));
    const stage::Vec2 from = finger;
    const stage::Vec2 to = centreOf(target);
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps));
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

  // --- playing ----------------------------------------------------------------------------
  // Plays every step before `step` from the start of play, so that `step`'s object is armed.
  void playUpTo(CleaningStep step) {
    for (int s = static_cast<int>(CleaningStep::pot); s < static_cast<int>(step); ++s) {
      play(static_cast<CleaningStep>(s));
    }
  }
  // Does one step and waits until the next object is armed.
  void play(CleaningStep step) {
    switch (step) {
      case CleaningStep::pot:
        drag("item0", "shadow0");
        return wait(3.0);
      case CleaningStep::lantern:
        drag("item1", "shadow1");
        return wait(4.3);
      case CleaningStep::firstNail:
        drag("btn0", "Nail0");
        return wait(3.0);
      case CleaningStep::secondNail:
        drag("btn0", "Nail1");
        return wait(3.0);
      case CleaningStep::hammer:
        drag("btn1", "Nail0");
        return wait(7.5);
      case CleaningStep::paint:
        openColourChooser();
        tapNode("Colourgrid/brush1");
        wait(2.0);
        rub("btn2", "TopColour", 241);
        return wait(2.0);
      case CleaningStep::rubbish:
        openDustbin();
        for (int k = 0; k < 6; ++k) {
          drag("DustbinBg/item" + std::to_string(k), "DustbinBg/bin");
          wait(3.0);
        }
        return wait(2.0);
      case CleaningStep::dust:
        rub("btn4", "dust", 236);
        return wait(5.0);
      case CleaningStep::web:
        rub("btn5", "spidar", 236);
        return wait(5.0);
      case CleaningStep::bee:
        drag("btn6", "bee");
        return wait(6.4);
    }
  }
  void openColourChooser() {
    tapNode("btn2");
    wait(1.0);
  }
  void openDustbin() {
    tapNode("btn3");
    wait(1.4);
  }

  // --- what the trace recorded -------------------------------------------------------------
  std::size_t effectCount(const std::string& path) const {
    std::size_t n = 0;
    for (const stage::TraceEvent& e : h.trace.named("effect")) {
      if (e.fields.at("path") == path) ++n;
    }
    return n;
  }
  // The stage times (rounded to 1/100 s) at which `path` was played.
  std::vector<double> effectTimes(const std::string& path) const {
    std::vector<double> out;
    for (const stage::TraceEvent& e : h.trace.named("effect")) {
      if (e.fields.at("path") == path) out.push_back(std::round(e.t * 100) / 100);
    }
    return out;
  }
  std::size_t praiseCount() const {
    std::size_t n = 0;
    for (const stage::TraceEvent& e : h.trace.named("effect")) {
      if (e.fields.at("path").get<std::string>().rfind("sounds/CleaningExp/", 0) == 0) ++n;
    }
    return n;
  }
  std::vector<std::string> sceneNames() const {
    std::vector<std::string> out;
    for (const stage::TraceEvent& e : h.trace.named("scene")) {
      out.push_back(e.fields.at("name").get<std::string>());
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
  stablestyle::GamePlaySceneCleaning* layer = nullptr;
  stage::Vec2 finger;
};

}  // namespace stagetest
