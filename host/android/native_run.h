#pragma once
// One run of the game inside the host app: a stage on the phone build's ports, launched by
// the application of the native entry point and driven by the host activity's calls (a frame
// of its render loop, pause and resume, touches).
//   Ports: the settings store in SQLite and the transfers through curl, both in the app's
//   writable directory; the host calls through JNI; the log into the platform log. Pictures
//   are sized from their headers and nothing is drawn or heard yet: those ports are the
//   GLES renderer and the audio player a phone project adds (docs/phone-build.md).

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "stage/geometry.h"
#include "stage/touch.h"

namespace stage {
class Application;
class Stage;
}  // namespace stage

namespace stage::android {

class NativeRun {
 public:
  NativeRun(Application& app, JavaVM* vm, const std::string& assetRoot,
            const std::string& writableDir);
  ~NativeRun();
  NativeRun(const NativeRun&) = delete;
  NativeRun& operator=(const NativeRun&) = delete;

  // The application's launch; false when it reports failure.
  bool launch();
  // One frame; false once the game has ended (the exit menu's yes).
  bool frame();
  void pause();
  void resume();
  // A touch at a point of the 960 x 640 design space.
  void touch(TouchPhase phase, int id, Vec2 at);
  // The name of the running scene as the trace gives it ("Splash", "MainMenu", ...).
  const std::string& runningScene() const { return scene_; }
  // What the engine did since the last call, as JSON Lines.
  std::string takeTrace();

 private:
  Application& app_;
  std::unique_ptr<Stage> stage_;
  std::string scene_;
  std::vector<std::string> trace_;
};

}  // namespace stage::android
