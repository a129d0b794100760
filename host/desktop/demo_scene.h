#pragma once
// The demonstration scene of the desktop program (`--scene demo`, or the program without a game
// application): a sky drawn in code, the tree and timeline of a scene file (the shared
// pictures, three fluttering butterflies, a sparkle emitter, a celebration burst), and a
// one-item picture menu. The layer is named "DemoScene". Its log lines (all "demo: ..."):
//   - "demo: button tapped" when the item "demoButton" fires (it also plays
//     "sounds/selection.mp3", starts the burst and captures the screen into "demo-capture.png");
//   - "demo: dropped home at X Y" when a drag of the "home" picture ends (other touches move
//     the sparkles);
//   - "demo: key N" for each key released; the key q (113) then ends the run (status 0);
//   - "demo: background" / "demo: foreground" from DemoApplication.

#include <memory>
#include <string>

#include "stage/application.h"

namespace stage {
class Scene;
class Stage;
}  // namespace stage

namespace stablestyle::desktop {

// The demonstration scene's file in the asset pack (under "scenes").
inline constexpr const char* kDemoSceneFile = "demo.csb";

// A new demonstration scene on `stage` built from `sceneFile` (a path or an asset name).
std::shared_ptr<stage::Scene> makeDemoScene(stage::Stage& stage,
                                            const std::string& sceneFile = kDemoSceneFile);

// Configures the stage as the game does (960 x 640 exact fit, 1/30 s, the search directories)
// and runs the demonstration scene of `sceneFile`; background and foreground stop and restart
// the frame loop.
class DemoApplication : public stage::Application {
 public:
  explicit DemoApplication(std::string sceneFile = kDemoSceneFile)
      : sceneFile_(std::move(sceneFile)) {}
  bool didFinishLaunching(stage::Stage& stage) override;
  void didEnterBackground(stage::Stage& stage) override;
  void willEnterForeground(stage::Stage& stage) override;

 private:
  std::string sceneFile_;
};

}  // namespace stablestyle::desktop
