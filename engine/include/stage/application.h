#pragma once
// The application: the four hooks through which the engine starts, pauses and resumes a game
// on the stage that runs it.

#include "stage/view.h"

namespace stage {

class Stage;

class Application {
 public:
  virtual ~Application() = default;
  // Asked before the view is created.
  virtual SurfaceAttributes surfaceAttributes() { return {}; }
  // Once `stage` is ready to run a first scene; false aborts the run.
  virtual bool didFinishLaunching(Stage& stage) = 0;
  virtual void didEnterBackground(Stage& stage) = 0;
  virtual void willEnterForeground(Stage& stage) = 0;
};

}  // namespace stage
