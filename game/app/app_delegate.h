#pragma once
// The application object: fixes the surface, the frame rate, the design resolution and the
// asset search path at launch, clears four promotion flags and runs the first scene.

#include <functional>
#include <memory>

#include "stage/application.h"

namespace stage {
class Scene;
}

namespace stablestyle {

class AppDelegate : public stage::Application {
 public:
  using SceneFactory = std::function<std::shared_ptr<stage::Scene>()>;
  // `firstScene` replaces the splash as the first scene (the desktop program's --scene).
  explicit AppDelegate(SceneFactory firstScene = {});
  stage::SurfaceAttributes surfaceAttributes() override;
  bool didFinishLaunching() override;
  void didEnterBackground() override;
  void willEnterForeground() override;

 private:
  SceneFactory firstScene_;
};

}  // namespace stablestyle
