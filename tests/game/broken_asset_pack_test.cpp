// Every screen against a pack in which one scene file at a time is broken: empty, cut in half,
// or missing every other node name. The screen never crashes, records what it lacks, keeps its
// tree consistent, and still answers the back key and the button that leaves it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/app_entry.h"
#include "app/app_names.h"
#include "app/level_up.h"
#include "promotion/promotion.h"
#include "stage/layer.h"
#include "stage/scene.h"
#include "support/headless_stage.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

enum class Damage { empty, cut, halfTheNames };

const char* nameOf(Damage d) {
  switch (d) {
    case Damage::empty:
      return "empty";
    case Damage::cut:
      return "cut";
    case Damage::halfTheNames:
      return "half-the-names";
  }
  return "";
}

// Renames every other named node (in tree order) so that lookups by its name find nothing.
void dropEveryOtherName(json& node, int& seen) {
  if (node.is_object()) {
    if (node.contains("name") && node["name"].is_string() && seen++ % 2 == 1) {
      node["name"] = node["name"].get<std::string>() + "-gone";
    }
    if (node.contains("children")) {
      for (json& child : node["children"]) dropEveryOtherName(child, seen);
    }
  }
}

std::string damaged(const std::string& bytes, Damage d) {
  switch (d) {
    case Damage::empty:
      return {};
    case Damage::cut:
      return bytes.substr(0, bytes.size() / 2);
    case Damage::halfTheNames: {
      json doc = json::parse(bytes);
      int seen = 0;
      if (doc.contains("root")) dropEveryOtherName(doc["root"], seen);
      return doc.dump(2);
    }
  }
  return bytes;
}

// Every scene file of the pack, as a path below the asset root.
std::vector<std::string> sceneFiles() {
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(STAGE_ASSET_ROOT)) {
    if (entry.path().extension() == ".csb") {
      out.push_back(fs::relative(entry.path(), STAGE_ASSET_ROOT).string());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// An asset root holding only the broken file, in front of the real pack.
stagetest::HeadlessStageOptions overlayOptions(const std::string& overlay) {
  stagetest::HeadlessStageOptions o;
  o.assetRoot = overlay;
  for (const char* dir : stablestyle::app_names::kSearchDirectories) o.searchPaths.push_back(dir);
  o.searchPaths.push_back(STAGE_ASSET_ROOT);
  for (const char* dir : stablestyle::app_names::kSearchDirectories) {
    o.searchPaths.push_back(std::string(STAGE_ASSET_ROOT) + "/" + dir);
  }
  return o;
}

// A screen: how it starts, the button that leaves it (empty: none) and whether it carries the
// exit menu, which the back key shows.
struct Screen {
  const char* name;
  std::function<void(stage::Stage&)> start;
  const char* leaveButton;
  bool hasExitMenu;
};

void startByName(stage::Stage& stage, const char* name) {
  stage.runWithScene(stablestyle::makeSceneByName(stage, name));
}

void startLevelUp(stage::Stage& stage) {
  auto scene = stage::Scene::create();
  auto below = stage::Layer::create();
  scene->addChild(below);
  stage.runWithScene(scene);
  if (auto levelUp = stablestyle::LevelUp::createLevelUp(stage, nullptr, below.get(), 1)) {
    below->addChild(levelUp, 5);
    levelUp->showLevel();
  }
}

const Screen kScreens[] = {
    {"cleaning", [](stage::Stage& s) { startByName(s, "cleaning"); }, "homeButton", true},
    {"spa", [](stage::Stage& s) { startByName(s, "spa"); }, "homeButton", true},
    {"makeup", [](stage::Stage& s) { startByName(s, "makeup"); }, "homeButton", true},
    // Not left: its home leads to the main menu, which is played in its own row.
    {"dressup", [](stage::Stage& s) { startByName(s, "dressup"); }, "", true},
    {"promotion-demo", [](stage::Stage& s) { startByName(s, "promotion-demo"); }, "nextButton",
     true},
    {"level-up", startLevelUp, "home", false},
    {"splash", [](stage::Stage& s) { startByName(s, "splash"); }, "", false},
    {"main-menu", [](stage::Stage& s) { startByName(s, "main-menu"); }, "playBtn", true},
    {"selection", [](stage::Stage& s) { startByName(s, "selection"); }, "homeButton", true},
};

class BrokenPack : public ::testing::TestWithParam<Screen> {
 protected:
  // Runs the screen on the pack with `file` damaged (none: the whole pack): the banner's cross,
  // the back key twice, taps over the whole screen, a drag, then the leave button.
  void play(const std::string& file, Damage damage) {
    SCOPED_TRACE(file + " " + nameOf(damage));
    stagetest::TempDir overlay;
    if (!file.empty()) {
      const fs::path broken = fs::path(overlay.path()) / file;
      fs::create_directories(broken.parent_path());
      const std::string whole = stagetest::readFile(std::string(STAGE_ASSET_ROOT) + "/" + file);
      stagetest::writeFile(broken.string(), damaged(whole, damage));
    }
    stagetest::HeadlessStage h(overlayOptions(overlay.path()));
    stablestyle::AppDelegate app;  // owns the feed client and the host bridge
    app.attach(h.stage());
    if (h->view() == nullptr) h->setView(std::make_unique<stage::View>("thisGame"));
    h->view()->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::exactFit);
    GetParam().start(h.stage());
    h.stepSeconds(3.0);
    tapBannerCross(h);
    h.stepSeconds(2.5);
    const std::size_t exitShown = shownExitPanels(h);
    pressBack(h);
    if (GetParam().hasExitMenu) {
      EXPECT_EQ(shownExitPanels(h), exitShown + 1) << "the back key shows the exit panel";
    }
    pressBack(h);
    h.stepSeconds(2.0);
    for (float x = 40; x < 960; x += 120) {
      for (float y = 40; y < 640; y += 120) {
        if (!leavesTheScreen(h, {x, y})) tap(h, {x, y});
      }
    }
    if (!leavesTheScreen(h, {100, 100})) drag(h, {100, 100}, {860, 540});
    h.stepSeconds(2.5);
    // The more-apps screen opens and closes.
    for (const char* button : {"apppromotionbtn", "promotionButton"}) tapNode(h, button);
    h.stepSeconds(1.0);
    tapMoreAppsCross(h);
    h.stepSeconds(2.5);
    // The taps may have led on to another screen, whose banner is open.
    tapBannerCross(h);
    h.stepSeconds(2.5);
    const std::size_t scenes = h.trace.count("scene");
    const std::string leave = GetParam().leaveButton;
    const bool canLeave = !leave.empty() && node(h, leave) != nullptr;
    if (canLeave) tapNode(h, leave);
    h.stepSeconds(2.0);  // the main menu's play changes 1.5 s after the tap
    if (canLeave) {
      EXPECT_GT(h.trace.count("scene"), scenes)
          << "the leave button still works; scenes: " << sceneNames(h);
    }
    EXPECT_EQ(h->validate(), "");
    h->missing().clear();
  }

  static stage::Node* node(stagetest::HeadlessStage& h, const std::string& name) {
    if (name.empty()) return nullptr;  // no such button (unnamed nodes are not buttons)
    stage::Scene* scene = h->runningScene();
    return scene != nullptr ? scene->findShallowest(name) : nullptr;
  }
  static void tap(stagetest::HeadlessStage& h, stage::Vec2 p) {
    h->touch(stage::TouchPhase::began, 1, p);
    h.stepFrames(1);
    h->touch(stage::TouchPhase::ended, 1, p);
    h.stepFrames(1);
  }
  static void tapNode(stagetest::HeadlessStage& h, const std::string& name) {
    stage::Node* n = node(h, name);
    if (n == nullptr || n->parent() == nullptr) return;
    tap(h, n->parent()->convertToWorldSpace(n->boundingBox().center()));
  }
  // The banner's cross (a snapshot frame has a "cross" of its own), while it shows.
  static void tapBannerCross(stagetest::HeadlessStage& h) { tapChild(h, "BigBannerland", "cross"); }
  static void tapMoreAppsCross(stagetest::HeadlessStage& h) {
    tapChild(h, "moreappPromotionland", "crossbtn");
  }
  static void tapChild(stagetest::HeadlessStage& h, const std::string& root,
                       const std::string& child) {
    stage::Node* parent = node(h, root);
    stage::Node* n = parent != nullptr ? parent->findByPath(child) : nullptr;
    if (n != nullptr && n->isVisible()) {
      tap(h, parent->convertToWorldSpace(n->boundingBox().center()));
    }
  }
  static std::string sceneNames(const stagetest::HeadlessStage& h) {
    std::string out;
    for (const auto& e : h.trace.named("scene"))
      out += e.fields().at("name").get<std::string>() + " ";
    return out;
  }
  static void drag(stagetest::HeadlessStage& h, stage::Vec2 from, stage::Vec2 to) {
    h->touch(stage::TouchPhase::began, 1, from);
    for (int i = 1; i <= 20; ++i) {
      h->touch(stage::TouchPhase::moved, 1, from + (to - from) * (static_cast<float>(i) / 20));
      h.stepFrames(1);
    }
    h->touch(stage::TouchPhase::ended, 1, to);
    h.stepFrames(1);
  }
  static void pressBack(stagetest::HeadlessStage& h) {
    h->key(stage::KeyCode::back, true);
    h->key(stage::KeyCode::back, false);
    h.stepFrames(1);
  }
  // Whether `p` lies on a button that changes the scene (tapped last, on purpose) or opens the
  // more-apps screen, the album or the sound settings, which hold the screen until their cross
  // is tapped.
  static bool leavesTheScreen(stagetest::HeadlessStage& h, stage::Vec2 p) {
    for (const char* name :
         {"homeButton", "nextButton", "home", "replay", "next", "playBtn", "boards0", "boards1",
          "boards2", "boards3", "apppromotionbtn", "promotionButton", "moreFun", "privacybtn",
          "albumButton", "settingsButton"}) {
      stage::Node* n = node(h, name);
      if (n != nullptr && n->parent() != nullptr &&
          n->boundingBox().contains(n->parent()->convertToNodeSpace(p))) {
        return true;
      }
    }
    return false;
  }
  static std::size_t shownExitPanels(const stagetest::HeadlessStage& h) {
    std::size_t n = 0;
    for (const auto& e : h.trace.named("store")) {
      n += e.fields().at("key") == "exitVisible" && e.fields().at("value") == true;
    }
    return n;
  }
};

TEST_P(BrokenPack, EachSceneFileBrokenInTurnIsNoCrash) {
  play("", Damage::empty);  // the whole pack: the play itself passes
  for (const std::string& file : sceneFiles()) {
    for (Damage damage : {Damage::empty, Damage::cut, Damage::halfTheNames}) play(file, damage);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, BrokenPack, ::testing::ValuesIn(kScreens), [](const auto& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
});

}  // namespace

namespace {

// The cleaning scene file cut in half: the scene logs what it lacks and keeps play off.
TEST(BrokenCleaningPack, SaysWhatItLacksAndKeepsPlayOff) {
  stagetest::TempDir overlay;
  fs::create_directories(fs::path(overlay.path()) / "scenes");
  const std::string whole =
      stagetest::readFile(std::string(STAGE_ASSET_ROOT) + "/scenes/Cleaning.csb");
  stagetest::writeFile(overlay.file("scenes/Cleaning.csb"), damaged(whole, Damage::halfTheNames));
  stagetest::HeadlessStage h(overlayOptions(overlay.path()));
  stablestyle::AppDelegate app;  // owns the feed client and the host bridge
  app.attach(h.stage());
  h->runWithScene(stablestyle::makeSceneByName(h.stage(), "cleaning"));
  h.stepSeconds(1.0);
  bool said = false;
  for (const auto& e : h.trace.named("log")) {
    const std::string text = e.fields().at("text");
    said = said || (e.fields().at("level") == "error" &&
                    text.starts_with("GamePlaySceneCleaning: the scene files lack ") &&
                    text.ends_with("play is off"));
  }
  EXPECT_TRUE(said);
  EXPECT_FALSE(h->missing().entries().empty());
  h->missing().clear();
}

}  // namespace
