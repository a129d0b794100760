#pragma once
// One run of the game inside the host app: a stage on the phone build's ports, launched by
// the application of the native entry point and driven by the host activity's calls (a frame
// of its render loop, the surface's size and context, pause and resume, touches, the back key).
//   Ports: the GL ES renderer drawing into the context current on the calling thread, with the
//   web views shown by the activity (PhoneRenderer); music and effects, store links and the
//   host bridge through static methods of the activity (JNI); the settings store in SQLite and
//   the transfers through curl, both in the app's writable directory; the log into the
//   platform log.

#include <jni.h>

#include <memory>
#include <string>

#include "stage/geometry.h"
#include "stage/touch.h"
#include "trace_lines.h"

namespace stage {
class Application;
class Stage;
}  // namespace stage

namespace stage::android {

class PhoneRenderer;

class NativeRun {
 public:
  NativeRun(Application& app, JavaVM* vm, const std::string& assetRoot,
            const std::string& writableDir);
  ~NativeRun();
  NativeRun(const NativeRun&) = delete;
  NativeRun& operator=(const NativeRun&) = delete;

  // The application's launch; false when it reports failure.
  bool launch();
  // A new GL context is current (the first, or one made after the old one was lost).
  void surfaceCreated();
  // The surface's size in pixels.
  void surfaceChanged(int width, int height);
  // One frame, stepped and drawn; false once the game has ended (the exit menu's yes).
  bool frame();
  void pause();
  void resume();
  // A touch at a point of the 960 x 640 design space.
  void touch(TouchPhase phase, int id, Vec2 at);
  // The back key, pressed and released.
  void back();
  // The name of the running scene as the trace gives it ("Splash", "MainMenu", ...).
  const std::string& runningScene() const { return scene_; }
  // What the engine did since the last call, as JSON Lines (bounded: TraceLines).
  std::string takeTrace() { return trace_.take(); }

 private:
  Application& app_;
  PhoneRenderer* renderer_ = nullptr;  // owned by the stage's platform
  std::unique_ptr<Stage> stage_;
  std::string scene_;
  TraceLines trace_;
};

}  // namespace stage::android
