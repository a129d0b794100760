#pragma once
// The stage (main controller): the view, the frame loop on a fixed frame interval, the running
// scene and its fade replacements, the event dispatcher, the main-thread queue and the services.
// There is no process-wide stage: a node reaches its stage through the scene it is attached to
// (Node::findStage), and whatever is made outside a tree is given the stage it uses.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "stage/assets.h"
#include "stage/audio.h"
#include "stage/draw_list.h"
#include "stage/event_dispatcher.h"
#include "stage/host_services.h"
#include "stage/log.h"
#include "stage/main_queue.h"
#include "stage/missing.h"
#include "stage/network.h"
#include "stage/platform.h"
#include "stage/scene_files.h"
#include "stage/settings.h"
#include "stage/texture_cache.h"
#include "stage/trace.h"
#include "stage/view.h"

namespace stage {

class Application;
class Node;
class Scene;
class FadeTransition;

class Stage {
 public:
  explicit Stage(Platform platform);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // --- configuration ----------------------------------------------------------------------
  View* view() const { return view_.get(); }
  void setView(std::unique_ptr<View> view) { view_ = std::move(view); }
  void setSurfaceAttributes(const SurfaceAttributes& a) { surface_ = a; }
  const SurfaceAttributes& surfaceAttributes() const { return surface_; }
  // Seconds per frame; default 1/30. Stage time keeps what has passed and goes on at the new rate.
  void setAnimationInterval(double seconds);
  double animationInterval() const { return interval_; }
  void setDisplayStats(bool on) { stats_ = on; }
  // Whether draw lists drop the quads that cannot show (stage/hidden_quads.h); default on.
  // Off only to compare frames with and without it.
  void setCullingHiddenQuads(bool on) { cullHidden_ = on; }
  bool isDisplayStats() const { return stats_; }
  void setAccelerometerEnabled(bool on) { accelerometer_ = on; }
  bool isAccelerometerEnabled() const { return accelerometer_; }

  // --- scenes -----------------------------------------------------------------------------
  // The first scene: entered and finished at once, no fade.
  void runWithScene(std::shared_ptr<Scene> scene);
  // Replaces the running scene through a fade to black of `fadeSeconds` (half out, half in),
  // taken at the end of the current frame; one asked for during a fade follows it. Of several
  // requests the last wins; asking for the scene that runs already withdraws them.
  void replaceScene(std::shared_ptr<Scene> scene, double fadeSeconds);
  Scene* runningScene() const { return running_.get(); }
  bool isInTransition() const;

  // --- the frame loop ---------------------------------------------------------------------
  // One frame: time advances by one interval (unless stopped), the main-thread queue is
  // drained, actions and node updates run, a pending scene change is taken.
  void stepFrame();
  // Visits the running scene (and the fade) into a draw list and hands it to the renderer;
  // then runs pending screen captures.
  void drawFrame();
  // Builds the draw list of the current frame without rendering it (hidden quads culled).
  void collectDrawList(DrawList& out) const;
  // Stops and restarts the frame loop: while stopped, stepFrame changes nothing but input.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // Ends the main loop (the desktop program then exits).
  void end() { ended_ = true; }
  bool isEnded() const { return ended_; }
  double time() const { return time_; }
  std::uint64_t frame() const { return frame_; }
  // The calendar time (seconds since 1970, the platform's wall clock): it goes on while the
  // loop is stopped and may jump when the device's clock is set.
  double wallTime() const { return platform_.wallClock->now(); }

  // --- input (design coordinates); held back while a fade runs ----------------------------
  void touch(TouchPhase phase, int id, Vec2 location);
  void key(KeyCode key, bool pressed);
  void acceleration(const Acceleration& a);

  // --- screen capture ---------------------------------------------------------------------
  // After the next drawn frame, writes it as PNG to the writable directory under `fileName`
  // and calls `done(success, fullPath)`.
  void captureScreen(const std::string& fileName,
                     std::function<void(bool, const std::string&)> done);
  bool needsPixels() const { return !captures_.empty(); }

  // --- services ---------------------------------------------------------------------------
  EventDispatcher& dispatcher() { return dispatcher_; }
  Assets& assets() { return assets_; }
  TextureCache& textures() { return textures_; }
  SceneFiles& sceneFiles() { return sceneFiles_; }
  Settings& settings() { return settings_; }
  Audio& audio() { return audio_; }
  Urls& urls() { return urls_; }
  // The application of this stage (null: none). A stage and its application each forget the
  // other when one of them is destroyed first; binding another application unbinds the first.
  void bindApplication(Application* application);
  Application* application() const { return application_; }
  Host& host() { return host_; }
  HttpClient& http() { return http_; }
  Log& log() { return log_; }
  MissingLookups& missing() { return missing_; }
  Trace& trace() { return trace_; }
  MainQueue& mainQueue() { return mainQueue_; }
  // Whether the renderer draws pixels (false for a null renderer: captures fail).
  bool hasPixels() const { return platform_.renderer->hasPixels(); }
  // For a host that waits between frames: one picture decoded ahead made ready to draw
  // (Renderer::uploadDecoded); false when there was none.
  bool uploadDecoded() { return hasPixels() && platform_.renderer->uploadDecoded(); }
  // The next drawn frame is one writeLastFrame will be asked for (a driver's screenshot).
  void keepNextFrame() { platform_.renderer->keepNextFrame(); }
  // Writes the last drawn frame as PNG to `path`, untraced (the driver's own shots).
  bool writeLastFrame(const std::string& path) { return platform_.renderer->writeLastFrame(path); }
  bool copyLastFrame(FramePixels& into) { return platform_.renderer->copyLastFrame(into); }
  // The seeded random source of the game.
  std::mt19937& random() { return random_; }
  void seedRandom(std::uint32_t seed) { random_.seed(seed); }
  // Ends the process through the platform's terminator (traced as "quit") and ends the loop.
  // Final: every listener is removed (the rest of the running dispatch reaches nobody), and no
  // input, frame or completion is taken after it, so "quit" is the last event of the trace.
  void terminate(int status);

  // Checks the running tree and the dispatcher; returns an error text or an empty string.
  std::string validate() const;

 private:
  friend class Application;
  Application* application_ = nullptr;
  friend class HttpClient;
  friend class Downloader;
  // A node to step this frame, and the last of its actions that were there when the walk began.
  struct WalkEntry {
    std::shared_ptr<Node> node;
    std::uint64_t watermark = 0;
  };
  void takePendingScene();
  void startFade(std::shared_ptr<Scene> next, double seconds);
  void finishFade();
  void prepareToShow(const Scene& scene);
  float coverMargin() const;
  void traceScene(const Scene& scene);
  void collectWalk(const std::shared_ptr<Node>& node);
  void stepScenes();
  void runCaptures();

  Platform platform_;
  Trace trace_;
  Log log_;
  MissingLookups missing_;
  Assets assets_;
  TextureCache textures_;
  SceneFiles sceneFiles_{*this};
  Settings settings_;
  Audio audio_;
  Urls urls_;
  Host host_;
  HttpClient http_{*this};
  EventDispatcher dispatcher_;
  MainQueue mainQueue_;
  std::mt19937 random_{0};

  std::unique_ptr<View> view_;
  SurfaceAttributes surface_;
  double interval_ = 1.0 / 30;
  bool stats_ = false;
  bool cullHidden_ = true;
  bool accelerometer_ = false;
  bool animating_ = true;
  bool ended_ = false;
  bool terminated_ = false;
  double time_ = 0;
  std::uint64_t frame_ = 0;
  double timeBase_ = 0;  // stage time at frameBase_, when the interval last changed
  std::uint64_t frameBase_ = 0;
  std::vector<WalkEntry> walk_;
  DrawList frameList_;

  std::shared_ptr<Scene> running_;
  std::shared_ptr<Scene> pending_;
  double pendingFade_ = 0;
  std::unique_ptr<FadeTransition> fade_;
  struct Capture {
    std::string fileName;
    std::function<void(bool, const std::string&)> done;
  };
  std::vector<Capture> captures_;
};

}  // namespace stage
