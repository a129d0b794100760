#pragma once
// The promotion test screen on the real asset pack, launched the way the game launches a
// screen (design resolution, search path), with helpers to tap, press keys, find nodes and
// read back what the trace recorded. Header-only: the tests that use it link the game.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/app_names.h"
#include "promotion/promotion.h"
#include "promotion/promotion_demo.h"
#include "stage/scene.h"
#include "support/headless_stage.h"

namespace stagetest {

inline HeadlessStageOptions promotionStageOptions() {
  HeadlessStageOptions o;
  o.realAssets = true;
  for (const char* dir : stablestyle::app_names::kSearchDirectories) o.searchPaths.push_back(dir);
  return o;
}

// A point where the test screen and its overlays have nothing to tap.
inline constexpr stage::Vec2 kNowhere{300, 610};

class PromotionScreen : public ::testing::Test {
 protected:
  PromotionScreen() : PromotionScreen(promotionStageOptions()) {}
  explicit PromotionScreen(HeadlessStageOptions options) : h(std::move(options)) {
    app.attach(h.stage());
    if (h->view() == nullptr) h->setView(std::make_unique<stage::View>("thisGame"));
    h->view()->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::exactFit);
  }

  // Every test ends with a consistent tree and nothing looked up in vain.
  void TearDown() override {
    EXPECT_EQ(h->validate(), "");
    EXPECT_TRUE(h->missing().entries().empty()) << missingList();
  }

  // Runs the test screen as the first scene (entered at stage time 0).
  void start() {
    h->runWithScene(stablestyle::PromotionDemo::scene(h.stage()));
    demo = dynamic_cast<stablestyle::PromotionDemo*>(node("PromotionDemo"));
    ASSERT_NE(demo, nullptr);
  }

  // Until the banner's cross is tapped at `when` and play opens at the next 2 s check.
  void closeBannerAt(double when) {
    h.stepSeconds(when - h->time());
    tapNode("cross");
  }

  stage::Settings& settings() { return h->settings(); }

  stage::Node* node(const std::string& name) {
    stage::Scene* scene = h->runningScene();
    return scene != nullptr ? scene->findShallowest(name) : nullptr;
  }

  // The world centre of a node's bounding box.
  stage::Vec2 centreOf(const std::string& name) {
    stage::Node* n = node(name);
    EXPECT_NE(n, nullptr) << name;
    if (n == nullptr || n->parent() == nullptr) return {};
    return n->parent()->convertToWorldSpace(n->boundingBox().center());
  }

  void tap(stage::Vec2 p) {
    h->touch(stage::TouchPhase::began, 1, p);
    h.stepFrames(1);
    h->touch(stage::TouchPhase::ended, 1, p);
    h.stepFrames(1);
  }
  void tapNode(const std::string& name) { tap(centreOf(name)); }

  // A whole key stroke: pressed, then released.
  void pressKey(stage::KeyCode key) {
    h->key(key, true);
    h->key(key, false);
    h.stepFrames(1);
  }
  void pressBack() { pressKey(stage::KeyCode::back); }

  // Host calls as "method(arg)", without the device-id question of the first bridge call.
  std::vector<std::string> hostCalls() const {
    std::vector<std::string> out;
    for (const stagetest::TraceRecord& e : h.trace.named("host")) {
      if (e.fieldIs("arg", nullptr)) continue;
      out.push_back(e.text("method") + "(" + std::to_string(static_cast<int>(e.number("arg"))) +
                    ")");
    }
    return out;
  }

  // The stage times (rounded to 1/100 s) of the events `ev` that carry `fields`.
  std::vector<double> timesOf(const std::string& ev,
                              std::initializer_list<stagetest::TraceField> fields) const {
    std::vector<double> out;
    for (const stagetest::TraceRecord& e : h.trace.named(ev)) {
      bool all = true;
      for (const auto& [key, value] : fields) {
        if (!e.fieldIs(key, value)) all = false;
      }
      if (all) out.push_back(std::round(e.t * 100) / 100);
    }
    return out;
  }
  std::vector<double> storeTimes(const std::string& key, const stagetest::TraceValue& value) const {
    return timesOf("store", {{"key", key}, {"value", value}});
  }
  std::size_t effectCount(const std::string& path) const {
    return timesOf("effect", {{"path", path}}).size();
  }
  std::vector<std::string> openedUrls() const {
    std::vector<std::string> out;
    for (const stagetest::TraceRecord& e : h.trace.named("url")) {
      out.push_back(e.text("url"));
    }
    return out;
  }
  bool logged(const std::string& text) const { return h.trace.contains("log", {{"text", text}}); }

  std::string missingList() {
    std::string out;
    for (const auto& [kind, name] : h.stage().missing().entries()) {
      out += kind + " " + name + "\n";
    }
    return out;
  }

  // A copy of a picture of the asset pack in the writable directory, as a download leaves it.
  std::string downloadedPicture(const std::string& asset, const std::string& fileName) {
    const std::string path = h->assets().writablePath() + fileName;
    writeFile(path, readFile(std::string(STAGE_ASSET_ROOT) + "/" + asset));
    return path;
  }

  HeadlessStage h;
  stablestyle::AppDelegate app;  // owns the feed client and the host bridge
  stablestyle::PromotionDemo* demo = nullptr;
};

}  // namespace stagetest
