// The stage: services built on the platform's ports, the frame loop on stage time, the running
// scene and its fade replacements, input held back during fades, drawing and screen captures.

#include "stage/stage.h"

#include <algorithm>
#include <stdexcept>

#include "draw_visit.h"
#include "fade_transition.h"
#include "stage/application.h"
#include "stage/hidden_quads.h"
#include "stage/scene.h"

namespace stage {

namespace {

Platform checked(Platform p) {
  if (!p.renderer || !p.images || !p.audio || !p.settings || !p.http || !p.downloads || !p.urls ||
      !p.host || !p.terminator || !p.wallClock || !p.log) {
    throw std::invalid_argument("a stage needs every port of its platform");
  }
  return p;
}

const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::began:
      return "began";
    case TouchPhase::moved:
      return "moved";
    case TouchPhase::ended:
      return "ended";
    case TouchPhase::cancelled:
      return "cancelled";
  }
  return "?";
}

}  // namespace

Stage::Stage(Platform platform)
    : platform_(checked(std::move(platform))),
      log_(*platform_.log, trace_),
      missing_(log_, trace_),
      assets_(platform_.assetRoot, platform_.writableDir, &missing_),
      textures_(assets_, *platform_.images, missing_),
      settings_(*platform_.settings, trace_),
      audio_(*platform_.audio, assets_, missing_, trace_),
      urls_(*platform_.urls, trace_),
      host_(*platform_.host, trace_),
      view_(std::make_unique<View>("stage")) {
  trace_.setClock([this] { return std::pair{time_, frame_}; });
  // A picture is made when the game first asks for it, mostly a frame or more before its first
  // draw: its decode starts then.
  textures_.onTextureMade([this](const Texture& texture) {
    if (hasPixels()) platform_.renderer->prepareTexture(texture);
  });
  for (const auto& attach : platform_.logAttachments) attach(log_);
}

Application::~Application() {
  if (boundStage_ != nullptr) boundStage_->application_ = nullptr;
}

void Stage::bindApplication(Application* application) {
  if (application_ == application) return;
  if (application_ != nullptr) application_->boundStage_ = nullptr;
  if (application != nullptr && application->boundStage_ != nullptr) {
    application->boundStage_->application_ = nullptr;
  }
  application_ = application;
  if (application != nullptr) application->boundStage_ = this;
}

Stage::~Stage() {
  if (application_ != nullptr) application_->boundStage_ = nullptr;
  // The scenes leave the stage while its services (the transports included) still stand.
  std::shared_ptr<Scene> outgoing = fade_ ? fade_->releaseOutgoing() : nullptr;
  fade_.reset();
  if (outgoing && outgoing->isRunning()) outgoing->exitTree();
  if (running_ && running_->isRunning()) running_->exitTree();
  outgoing.reset();
  running_.reset();
  pending_.reset();
  // Transports with worker threads stop before the queue their completions post into goes.
  platform_.http.reset();
  platform_.downloads.reset();
}

void Stage::setAnimationInterval(double seconds) {
  timeBase_ = time_;
  frameBase_ = frame_;
  interval_ = seconds;
}

// --- scenes -------------------------------------------------------------------------------

void Stage::traceScene(const Scene& scene) {
  // Game scenes carry no name of their own; their layer is named after its class.
  std::string name = scene.name();
  if (name.empty() && !scene.children().empty()) name = scene.children().front()->name();
  trace_.emit("scene", {{"name", name}});
}

void Stage::runWithScene(std::shared_ptr<Scene> scene) {
  if (!scene) return;
  scene->setStage(this);
  std::shared_ptr<Scene> old = std::move(running_);
  if (old && old->isRunning()) old->exitTree();
  running_ = std::move(scene);
  traceScene(*running_);
  running_->enterTree();
  running_->finishEntryTree();
  prepareToShow(*running_);
  old.reset();
  dispatcher_.dropListenersOfGoneNodes();
}

// The last request wins; asking for the scene that runs already withdraws an earlier request.
void Stage::replaceScene(std::shared_ptr<Scene> scene, double fadeSeconds) {
  if (!scene) return;
  if (scene == running_) {
    pending_.reset();
    return;
  }
  scene->setStage(this);
  pending_ = std::move(scene);
  pendingFade_ = fadeSeconds;
}

bool Stage::isInTransition() const { return fade_ != nullptr; }

void Stage::takePendingScene() {
  if (!pending_ || fade_) return;
  std::shared_ptr<Scene> next = std::move(pending_);
  if (next == running_) return;  // it runs already: fading it out of itself would exit it
  if (!running_) {
    runWithScene(std::move(next));
    return;
  }
  startFade(std::move(next), pendingFade_);
}

// The new scene enters as the fade begins; the old one keeps running under the cover.
void Stage::startFade(std::shared_ptr<Scene> next, double seconds) {
  fade_ = std::make_unique<FadeTransition>(running_, next, seconds);
  running_ = std::move(next);
  traceScene(*running_);
  running_->enterTree();
  prepareToShow(*running_);
  if (fade_ && fade_->isDone()) finishFade();
}

// The renderer may decode the pictures of the scene's first frame while the fade (or the rest
// of the frame) runs; a renderer without pixels needs none.
void Stage::prepareToShow(const Scene& scene) {
  if (!running_ || running_.get() != &scene || !hasPixels()) return;
  DrawList list;
  visitForDrawing(scene, list);
  if (cullHidden_) cullHiddenQuads(list, coverMargin());
  platform_.renderer->prepare(list);
}

// The old scene exits (and is released), then the new one hears that its entry is complete.
void Stage::finishFade() {
  std::unique_ptr<FadeTransition> fade = std::move(fade_);
  std::shared_ptr<Scene> outgoing = fade->releaseOutgoing();
  if (outgoing && outgoing->isRunning()) outgoing->exitTree();
  outgoing.reset();
  dispatcher_.dropListenersOfGoneNodes();
  if (running_ && running_.get() == fade->incoming() && running_->isRunning()) {
    running_->finishEntryTree();
  }
}

// --- the frame loop -----------------------------------------------------------------------

void Stage::stepFrame() {
  if (terminated_) return;
  platform_.wallClock->frameStepped(interval_);
  if (!animating_) {
    mainQueue_.drain();
    return;
  }
  ++frame_;
  time_ = timeBase_ + static_cast<double>(frame_ - frameBase_) * interval_;
  mainQueue_.drain();
  stepScenes();
  if (fade_) {
    fade_->advance(interval_);
    if (fade_->isDone()) finishFade();
  }
  takePendingScene();
}

void Stage::collectWalk(const std::shared_ptr<Node>& node) {
  walk_.push_back({node, node->actionWatermark()});
  for (const auto& c : node->children_) collectWalk(c);
}

// Every node that runs when the walk begins steps its actions, then updates; nodes and
// actions added during the walk wait for the next frame, nodes removed meanwhile are skipped.
void Stage::stepScenes() {
  walk_.clear();
  if (fade_ && fade_->outgoing()) collectWalk(fade_->outgoingShared());
  if (running_) collectWalk(running_);
  const float dt = static_cast<float>(interval_);
  for (const WalkEntry& e : walk_) {
    if (!e.node->isRunning()) continue;
    e.node->stepActionsUpTo(interval_, e.watermark);
    if (e.node->isRunning()) e.node->update(dt);
  }
  walk_.clear();
}

// --- drawing and captures -----------------------------------------------------------------

void Stage::collectDrawList(DrawList& out) const {
  const Scene* shown = fade_ ? fade_->shownScene() : running_.get();
  if (shown) visitForDrawing(*shown, out);
  if (fade_) {
    const Size area = view_ ? view_->designResolutionSize() : Size{960, 640};
    out.addSolid({{0, 0}, area}, {0, 0, 0, fade_->coverAlpha()});
  }
  if (cullHidden_) cullHiddenQuads(out, coverMargin());
  if (stats_) {
    out.setStatsText(formatString("FRAME %llu  %.0f FPS  QUADS %zu  LISTENERS %zu",
                                  static_cast<unsigned long long>(frame_), 1.0 / interval_,
                                  out.quads().size(), dispatcher_.listenerCount()));
  }
}

// Three output pixels in design points: rounding a quad's edges to pixels moves them by less.
float Stage::coverMargin() const {
  if (!view_) return 3;
  const Size design = view_->designResolutionSize(), frame = view_->frameSize();
  if (frame.width <= 0 || frame.height <= 0) return 3;
  return 3 * std::max(design.width / frame.width, design.height / frame.height);
}

void Stage::drawFrame() {
  frameList_.clear();
  collectDrawList(frameList_);
  if (!captures_.empty()) platform_.renderer->keepNextFrame();
  platform_.renderer->renderFrame(frameList_);
  runCaptures();
}

void Stage::captureScreen(const std::string& fileName,
                          std::function<void(bool, const std::string&)> done) {
  captures_.push_back({fileName, std::move(done)});
}

// The trace names the file as asked (stable across machines); the callback gets the full path.
void Stage::runCaptures() {
  std::vector<Capture> captures = std::move(captures_);
  captures_.clear();
  for (Capture& c : captures) {
    const std::string path = assets_.writablePath() + c.fileName;
    const bool ok = platform_.renderer->writeLastFrame(path);
    trace_.emit("capture", {{"path", c.fileName}, {"ok", ok}});
    if (c.done) c.done(ok, path);
  }
}

// --- input --------------------------------------------------------------------------------

// Each dispatch holds the scene it orders listeners by: a handler may replace the running
// scene at once (runWithScene), which would otherwise free it mid-dispatch.
void Stage::touch(TouchPhase phase, int id, Vec2 location) {
  if (terminated_) return;
  trace_.emit("touch", {{"phase", phaseName(phase)}, {"x", location.x}, {"y", location.y}});
  if (fade_) return;
  const std::shared_ptr<Scene> scene = running_;
  dispatcher_.dispatchTouch(scene.get(), phase, id, location);
}

void Stage::key(KeyCode key, bool pressed) {
  if (fade_ || terminated_) return;
  const std::shared_ptr<Scene> scene = running_;
  dispatcher_.dispatchKey(scene.get(), key, pressed);
}

void Stage::acceleration(const Acceleration& a) {
  if (fade_ || !accelerometer_ || terminated_) return;
  const std::shared_ptr<Scene> scene = running_;
  dispatcher_.dispatchAcceleration(scene.get(), a);
}

// --- the rest -----------------------------------------------------------------------------

// Quit is final: the loop ends and every listener goes, so the event that quit reaches nobody
// else; later input, frames and completions are not taken; "quit" is the trace's last event.
void Stage::terminate(int status) {
  if (terminated_) return;
  terminated_ = true;
  ended_ = true;
  dispatcher_.removeAllEventListeners();
  trace_.emit("quit", {{"status", status}});
  platform_.terminator->terminate(status);
  end();
}

std::string Stage::validate() const {
  if (running_) {
    if (!running_->isRunning()) return "stage: the running scene is not running";
    if (std::string e = running_->validate(); !e.empty()) return e;
  }
  if (fade_ && fade_->outgoing()) {
    if (!fade_->outgoing()->isRunning()) return "stage: the fading-out scene is not running";
    if (std::string e = fade_->outgoing()->validate(); !e.empty()) return e;
  }
  if (pending_ && pending_->isRunning()) return "stage: a scene waiting to run is running";
  return dispatcher_.validate();
}

}  // namespace stage
