#pragma once
// The game launched as a player meets it (the application object, the splash first) on the
// real asset pack, with the helpers of the promotion screens to tap, find nodes and read back
// the trace, and ways to reach the main menu and the activity selection on virtual time.
// Header-only: the tests that use it link the game.

#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/scene_factories.h"
#include "build_settings.h"
#include "stage/particle_system.h"
#include "support/promotion_screen.h"

namespace stagetest {

class ShellScreen : public PromotionScreen {
 protected:
  using PromotionScreen::PromotionScreen;

  // Launches the game: the splash is entered at the current stage time.
  void launch() {
    app = std::make_unique<stablestyle::AppDelegate>(stablestyle::AppDelegate::SceneFactory{},
                                                     "http://127.0.0.1:9");
    ASSERT_TRUE(app->didFinishLaunching(h.stage()));
  }
  // Runs `factory`'s scene as the first scene (entered and finished at once).
  void startAt(std::shared_ptr<stage::Scene> (*factory)(stage::Stage&)) {
    h->runWithScene(factory(h.stage()));
  }

  // Launches and waits through the splash and the fade until the main menu's intro is over.
  void launchToMainMenu() {
    launch();
    h.stepSeconds(3.5 + 0.5 + 3.0);
  }

  std::vector<std::string> sceneNames() const {
    std::vector<std::string> out;
    for (const stagetest::TraceRecord& e : h.trace.named("scene")) out.push_back(e.text("name"));
    return out;
  }
  std::vector<double> sceneTimes(const std::string& name) const {
    return timesOf("scene", {{"name", name}});
  }
  // Puts a finger down on `p` and leaves it there.
  void press(stage::Vec2 p) {
    h->touch(stage::TouchPhase::began, 1, p);
    h.stepFrames(1);
  }
  void lift(stage::Vec2 p) {
    h->touch(stage::TouchPhase::ended, 1, p);
    h.stepFrames(1);
  }
  bool sparkleActive() {
    auto* sparkle = dynamic_cast<stage::ParticleSystem*>(node("touchSparkle"));
    EXPECT_NE(sparkle, nullptr);
    return sparkle != nullptr && sparkle->isActive();
  }

  std::unique_ptr<stablestyle::AppDelegate> app;
};

}  // namespace stagetest
