// The script driver in process, on a headless stage: strokes whose target shows only while the
// finger is down, the shape of a rub, how many frames a wait takes, and commands that cannot be
// carried out (the line, the problem and the touches they leave behind).

#include "script_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "script_parser.h"
#include "stage/application.h"
#include "stage/event_dispatcher.h"
#include "stage/scene.h"
#include "support/headless_stage.h"

namespace stablestyle::desktop {
namespace {

using stage::Vec2;

// Frames step the headless stage; nothing is drawn.
class SteppingLoop : public FrameLoop {
 public:
  explicit SteppingLoop(stage::Stage& stage) : stage_(stage) {}
  void frame() override { stage_.stepFrame(); }
  bool drawNow() override { return false; }
  bool finished() const override { return stage_.isEnded(); }

 private:
  stage::Stage& stage_;
};

class QuietApplication : public stage::Application {
 public:
  bool didFinishLaunching(stage::Stage&) override { return true; }
  void didEnterBackground(stage::Stage&) override {}
  void willEnterForeground(stage::Stage&) override {}
};

std::shared_ptr<stage::Node> box(const std::string& name, Vec2 centre) {
  auto n = stage::Node::create();
  n->setName(name);
  n->setContentSize({40, 40});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(centre);
  return n;
}

using Touches = std::vector<std::string>;

// The touches traced so far, as "phase x y" (rounded).
Touches touchesOf(const stagetest::TraceRecorder& trace) {
  Touches out;
  for (const auto& e : trace.named("touch")) {
    const auto at = [&](const char* k) {
      return std::to_string(static_cast<int>(std::lround(e.number(k))));
    };
    out.push_back(e.text("phase") + " " + at("x") + " " + at("y"));
  }
  return out;
}

// A scene with a "pad" at (100, 100); while a touch that began on it is down, a "target"
// shows at (700, 300).
class ScriptDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h->runWithScene(scene);
    auto pad = box("pad", {100, 100});
    scene->addChild(pad);
    auto l = stage::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this, p = pad.get()](stage::Touch* t) {
      if (!p->boundingBox().contains(t->location)) return false;
      scene->addChild(box("target", {700, 300}));
      return true;
    };
    auto hide = [this](stage::Touch*) { scene->childByName("target")->removeFromParent(); };
    l->onTouchEnded = hide;
    l->onTouchCancelled = hide;
    h->dispatcher().addEventListenerWithSceneGraphPriority(l, pad.get());
  }

  // Runs `text`; the error of the first command that fails, if any.
  std::optional<ScriptError> run(const std::string& text) {
    ScriptError error;
    auto script = parseScript(text, error);
    if (!script) {
      ADD_FAILURE() << "line " << error.line << ": " << error.message;
      return error;
    }
    if (driver.run(*script, driver.applyPresets(*script), error)) return std::nullopt;
    return error;
  }

  stagetest::HeadlessStage h;
  std::shared_ptr<stage::Scene> scene = stage::Scene::create();
  SteppingLoop loop{h.stage()};
  QuietApplication app;
  ScriptDriver driver{h.stage(), app, loop, h.dir.path()};
};

TEST_F(ScriptDriverTest, StrokesAimAtATargetThatShowsOnlyWhileTheFingerIsDown) {
  ASSERT_FALSE(run("drag @pad @target steps=4\n"));
  EXPECT_EQ(touchesOf(h.trace), (Touches{"began 100 100", "moved 250 150", "moved 400 200",
                                         "moved 550 250", "moved 700 300", "ended 700 300"}));
  EXPECT_EQ(scene->childByName("target"), nullptr);
  EXPECT_EQ(h->validate(), "");
}

// To P2, then N moves around it on a circle of 8 points, one eighth of a turn apart.
TEST_F(ScriptDriverTest, ARubCirclesItsTargetBeforeLifting) {
  ASSERT_FALSE(run("rub @pad @target moves=10\n"));
  const auto traced = h.trace.named("touch");
  ASSERT_EQ(traced.size(), 13u);
  EXPECT_EQ(traced[1].number("x"), 700.0);
  EXPECT_EQ(traced[1].number("y"), 300.0);
  for (int i = 0; i < 10; ++i) {
    const double a = 2 * std::numbers::pi * (i % 8) / 8;
    const auto& e = traced[2 + i];
    EXPECT_EQ(e.text("phase"), "moved");
    EXPECT_NEAR(e.number("x"), 700 + 8 * std::cos(a), 1e-3) << i;
    EXPECT_NEAR(e.number("y"), 300 + 8 * std::sin(a), 1e-3) << i;
  }
  EXPECT_EQ(traced[12].text("phase"), "ended");
  EXPECT_EQ(traced[12].number("x"), traced[11].number("x"));
}

TEST_F(ScriptDriverTest, AWaitStepsTheFramesThatCoverItsTime) {
  const struct {
    double seconds;
    long frames;
  } rows[] = {{0, 0},     {1.0 / 30, 1}, {0.5, 15},
              {0.51, 16}, {2, 60},       {1e300, std::numeric_limits<long>::max()}};
  for (const auto& r : rows) EXPECT_EQ(driver.framesFor(r.seconds), r.frames) << r.seconds;
  ASSERT_FALSE(run("wait 0.5\nframes 2\n"));
  EXPECT_EQ(h->frame(), 17u);
}

// A command that cannot be carried out names its line; a stroke whose target is missing once
// the finger is down cancels its touch, so no finger is left down.
TEST(ScriptDriverErrors, CommandsThatCannotBeCarriedOutNameTheirLine) {
  const struct {
    const char* script;
    int line;
    const char* problem;
    Touches touches;
  } rows[] = {
      {"wait 0.1\ntap @nowhere\n", 2, "no node @nowhere in the running scene", {}},
      {"drag 100 100 @nowhere\n", 1, "no node @nowhere", {"began 100 100", "cancelled 100 100"}},
      {"rub 5 5 @nowhere moves=2\n", 1, "no node @nowhere", {"began 5 5", "cancelled 5 5"}},
      {"down 1 1\ndown 2 2\n", 2, "the finger is down already", {"began 1 1"}},
      {"down 1 1\ntap 2 2\n", 2, "the finger is down already", {"began 1 1"}},
      {"move 3 3\n", 1, "the finger is not down", {}},
      {"cancel\n", 1, "the finger is not down", {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.script);
    stagetest::HeadlessStage h;
    h->runWithScene(stage::Scene::create());
    SteppingLoop loop(h.stage());
    QuietApplication app;
    ScriptDriver driver(h.stage(), app, loop, h.dir.path());
    ScriptError error;
    auto script = parseScript(r.script, error);
    ASSERT_TRUE(script) << error.message;
    ASSERT_FALSE(driver.run(*script, 0, error));
    EXPECT_EQ(error.line, r.line);
    EXPECT_NE(error.message.find(r.problem), std::string::npos) << error.message;
    EXPECT_EQ(touchesOf(h.trace), r.touches);
  }
}

}  // namespace
}  // namespace stablestyle::desktop
