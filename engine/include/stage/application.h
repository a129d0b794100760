#pragma once
// The application: the four hooks through which the engine starts, pauses and resumes a game.

#include "stage/view.h"

namespace stage {

class Application {
 public:
  virtual ~Application() = default;
  // Asked before the view is created.
  virtual SurfaceAttributes surfaceAttributes() { return {}; }
  // Once the stage is ready to run a first scene; false aborts the run.
  virtual bool didFinishLaunching() = 0;
  virtual void didEnterBackground() = 0;
  virtual void willEnterForeground() = 0;
};

}  // namespace stage
