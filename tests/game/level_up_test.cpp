// The level-up pop-up over a plain screen: the celebration's timing, touches ignored until it
// is ready, touches never claimed, and home, replay and next by activity number.

#include "app/level_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/app_delegate.h"
#include "app/app_names.h"
#include "promotion/promotion.h"
#include "stage/actions.h"
#include "stage/event_dispatcher.h"
#include "stage/layer.h"
#include "stage/menu.h"
#include "stage/particle_system.h"
#include "stage/scene.h"
#include "support/headless_stage.h"
#include "support/temp_dir.h"

namespace {

using stablestyle::LevelUp;

stagetest::HeadlessStageOptions levelUpOptions(const std::string& assetRoot = {}) {
  stagetest::HeadlessStageOptions o;
  o.realAssets = true;
  o.assetRoot = assetRoot;
  for (const char* dir : stablestyle::app_names::kSearchDirectories) o.searchPaths.push_back(dir);
  if (!assetRoot.empty()) {
    // Everything but the pop-up's own scene file comes from the real pack.
    o.searchPaths.push_back(STAGE_ASSET_ROOT);
    for (const char* dir : stablestyle::app_names::kSearchDirectories) {
      o.searchPaths.push_back(std::string(STAGE_ASSET_ROOT) + "/" + dir);
    }
  }
  return o;
}

class LevelUpPopUp : public ::testing::Test {
 protected:
  explicit LevelUpPopUp(const std::string& assetRoot = {}) : h(levelUpOptions(assetRoot)) {
    app.attach(h.stage());
    if (h->view() == nullptr) h->setView(std::make_unique<stage::View>("thisGame"));
    h->view()->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::exactFit);
  }

  void TearDown() override {
    EXPECT_EQ(h->validate(), "");
    for (const auto& [kind, name] : h.stage().missing().entries())
      ADD_FAILURE() << kind << " " << name;
  }

  // A screen whose layer counts the touch-downs that reach it, with the pop-up of activity
  // `number` laid over it and started at stage time 0.
  void show(int number) {
    runBelow();
    popUp(number);
  }
  // The screen below, running.
  void runBelow() {
    auto scene = stage::Scene::create();
    auto below = stage::Layer::create();
    below->setName("Below");
    scene->addChild(below);
    auto listener = stage::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](stage::Touch*) {
      ++touchesBelow;
      return true;
    };
    h->dispatcher().addEventListenerWithSceneGraphPriority(listener, below.get());
    h->runWithScene(scene);
  }
  // The pop-up of activity `number` laid over the screen below and started, as an activity
  // does when its last step ends.
  void popUp(int number) {
    stage::Node* below = node("Below");
    ASSERT_NE(below, nullptr);
    std::shared_ptr<LevelUp> created = LevelUp::createLevelUp(h.stage(), nullptr, below, number);
    ASSERT_NE(created, nullptr);
    levelUp = created.get();
    below->addChild(created, 5);
    levelUp->showLevel();
  }

  stage::Node* node(const std::string& name) {
    return h->runningScene() != nullptr ? h->runningScene()->findShallowest(name) : nullptr;
  }
  stage::Vec2 centreOf(const std::string& name) {
    stage::Node* n = node(name);
    EXPECT_NE(n, nullptr) << name;
    if (n == nullptr) return {};
    return n->parent()->convertToWorldSpace(n->boundingBox().center());
  }
  void tap(stage::Vec2 p) {
    h->touch(stage::TouchPhase::began, 0, p);
    h->touch(stage::TouchPhase::ended, 0, p);
  }
  std::size_t effectCount(const std::string& path) const {
    std::size_t n = 0;
    for (const auto& e : h.trace.named("effect")) n += e.fields().at("path") == path;
    return n;
  }
  std::vector<std::string> sceneNames() const {
    std::vector<std::string> out;
    for (const auto& e : h.trace.named("scene")) out.push_back(e.fields().at("name"));
    return out;
  }
  bool active(const char* particles) {
    auto* system = dynamic_cast<stage::ParticleSystem*>(node(particles));
    EXPECT_NE(system, nullptr) << particles;
    return system != nullptr && system->isActive();
  }

  stagetest::HeadlessStage h;
  stablestyle::AppDelegate app;  // owns the feed client and the host bridge
  LevelUp* levelUp = nullptr;
  int touchesBelow = 0;
};

// 0 s the sparkle sound and the reward, 0.33 s the first hearts, 0.48 s the second, 1.48 s the
// stars, the congratulation and the looping text: on the frames of 1/30 s that reach them.
TEST_F(LevelUpPopUp, TheCelebrationFollowsItsTimetable) {
  show(1);
  EXPECT_EQ(levelUp->name(), "LevelUp");
  EXPECT_FLOAT_EQ(node("levelUpMenu")->globalZOrder(), 10);
  struct Row {
    int frame;
    bool heart0, heart1, star, ready;
    std::size_t sparkles, congratulation;
  };
  const Row rows[] = {
      {0, false, false, false, false, 1, 0}, {9, false, false, false, false, 1, 0},
      {10, true, false, false, false, 1, 0}, {14, true, false, false, false, 1, 0},
      {15, true, true, false, false, 1, 0},  {44, true, true, false, false, 1, 0},
      {45, true, true, true, true, 1, 1},
  };
  int frame = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    h.stepFrames(r.frame - frame);
    frame = r.frame;
    EXPECT_EQ(active("heart0"), r.heart0);
    EXPECT_EQ(active("heart1"), r.heart1);
    EXPECT_EQ(active("star"), r.star);
    EXPECT_EQ(levelUp->isReady(), r.ready);
    EXPECT_EQ(effectCount("sounds/when-sparkles-drop.mp3"), r.sparkles);
    EXPECT_EQ(effectCount("sounds/congratulation.mp3"), r.congratulation);
  }
  const float textScale = node("text")->scale();
  h.stepFrames(15);
  EXPECT_NE(node("text")->scale(), textScale) << "the text pulses";
}

// An activity makes the pop-up in a delayed call of its own, inside a frame: the 0 s step (the
// sparkle sound) comes in that frame, and the later steps count from it.
TEST_F(LevelUpPopUp, TheFirstStepComesInTheFrameThePopUpIsMade) {
  runBelow();
  stage::after(node("Below"), 0.5, [this] { popUp(1); });
  h.stepFrames(15);
  ASSERT_NE(levelUp, nullptr) << "made in frame 15";
  const auto sparkles = h.trace.named("effect");
  ASSERT_EQ(sparkles.size(), 1u);
  EXPECT_EQ(sparkles[0].fields().at("path"), "sounds/when-sparkles-drop.mp3");
  EXPECT_EQ(sparkles[0].frame, 15u);
  h.stepFrames(9);
  EXPECT_FALSE(active("heart0"));
  h.stepFrames(1);
  EXPECT_TRUE(active("heart0")) << "0.33 s after the frame it was made in";
}

// Until it is ready the pop-up does nothing with a touch, not even the selection sound; it never
// claims one, so the screen below gets every touch-down.
TEST_F(LevelUpPopUp, TouchesWaitForTheCelebrationAndAreNeverClaimed) {
  show(1);
  h.stepFrames(44);
  tap(centreOf("replay"));
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 0u);
  EXPECT_EQ(touchesBelow, 1);
  h.stepFrames(1);
  EXPECT_EQ(sceneNames(), std::vector<std::string>{"Below"});

  tap({480, 620});  // nothing there
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 1u);
  EXPECT_EQ(touchesBelow, 2);
  h.stepFrames(1);
  EXPECT_EQ(sceneNames(), std::vector<std::string>{"Below"});

  tap(centreOf("replay"));
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 2u);
  EXPECT_EQ(touchesBelow, 2) << "the listeners are gone before the screen below is asked";
  h.stepFrames(1);
  EXPECT_EQ(sceneNames().back(), "GamePlaySceneCleaning");
}

TEST_F(LevelUpPopUp, TheButtonsLeadByActivityNumber) {
  struct Case {
    int number;
    const char* button;
    const char* leadsTo;  // null: no scene change
  };
  const Case cases[] = {
      {1, "home", "GamePlaySceneSelection"},
      {1, "replay", "GamePlaySceneCleaning"},
      {1, "next", "GamePlaySceneSpa"},
      {2, "home", "GamePlaySceneSelection"},
      {2, "replay", "GamePlaySceneSpa"},
      {2, "next", "GamePlaySceneMakeUp"},
      {3, "next", "GamePlayScenceDressUp"},
      {4, "replay", "GamePlayScenceDressUp"},
      {4, "next", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + c.button);
    h.trace.clear();
    touchesBelow = 0;
    show(c.number);
    h.stepFrames(45);
    tap(centreOf(c.button));
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1u);
    EXPECT_EQ(touchesBelow, 0) << "every touch listener is removed before the screen below";
    h.stepFrames(1);
    const std::vector<std::string> scenes = sceneNames();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), c.leadsTo != nullptr ? c.leadsTo : "Below");
    EXPECT_EQ(h->isInTransition(), c.leadsTo != nullptr);
    h.stepSeconds(0.6);
  }
}

// A caller's menu, when one is given, is switched off and hidden while the pop-up is built.
TEST_F(LevelUpPopUp, DisablesAndHidesTheCallersMenu) {
  show(1);
  auto menu = stage::Menu::create(std::vector<std::shared_ptr<stage::MenuItemImage>>{});
  node("Below")->addChild(menu);
  ASSERT_NE(LevelUp::createLevelUp(h.stage(), menu.get(), node("Below"), 2), nullptr);
  EXPECT_FALSE(menu->isEnabled());
  EXPECT_FALSE(menu->isVisible());
}

// "next" is shown or not as the scene file says; hidden, its place is empty space.
class LevelUpWithoutNext : public LevelUpPopUp {
 protected:
  LevelUpWithoutNext() : LevelUpPopUp(hiddenNextRoot()) {}

  static std::string hiddenNextRoot() {
    static stagetest::TempDir dir;
    const std::string root = dir.path();
    std::filesystem::create_directories(root + "/scenes");
    std::ifstream in(std::string(STAGE_ASSET_ROOT) + "/scenes/levelUpMenu.csb");
    nlohmann::json doc = nlohmann::json::parse(in);
    for (auto& child : doc["root"]["children"]) {
      if (child["name"] == "next") child["visible"] = false;
    }
    std::ofstream(root + "/scenes/levelUpMenu.csb") << doc.dump(1);
    return root;
  }
};

TEST_F(LevelUpWithoutNext, AHiddenNextIsEmptySpace) {
  show(1);
  h.stepFrames(45);
  ASSERT_FALSE(node("next")->isVisible());
  tap(centreOf("next"));
  EXPECT_EQ(effectCount("sounds/selection.mp3"), 1u);
  h.stepFrames(1);
  EXPECT_EQ(sceneNames(), std::vector<std::string>{"Below"});
  EXPECT_FALSE(h->isInTransition());

  tap(centreOf("replay"));
  h.stepFrames(1);
  EXPECT_EQ(sceneNames().back(), "GamePlaySceneCleaning");
}

}  // namespace
