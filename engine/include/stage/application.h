#pragma once
// The application: the four hooks through which the engine starts, pauses and resumes a game
// on the stage that runs it.

#include "stage/view.h"

namespace stage {

class Stage;

class Application {
 public:
  // Unbinds it from its stage (Stage::bindApplication) when it goes first.
  virtual ~Application();
  // Asked before the view is created.
  virtual SurfaceAttributes surfaceAttributes() { return {}; }
  // Once `stage` is ready to run a first scene; false aborts the run.
  virtual bool didFinishLaunching(Stage& stage) = 0;
  virtual void didEnterBackground(Stage& stage) = 0;
  virtual void willEnterForeground(Stage& stage) = 0;

  // The stage it is bound to; null when none (or once that stage is gone).
  Stage* boundStage() const { return boundStage_; }

 private:
  friend class Stage;
  Stage* boundStage_ = nullptr;
};

}  // namespace stage
