/*
 * Assembles the phone's ports into a Stage and forwards the host activity's calls to it. Frames,
 * touches and keys go to the stage, pause and resume to the application, and surface changes
 * straight to the renderer through a borrowed pointer. One trace sink sees the stage's events,
 * notes the scene's name and keeps each event as a line for the activity to take.
 */
#include "native_run.h"

#include <variant>

#include "build_settings.h"
#include "curl/curl_download_transport.h"
#include "curl/curl_http_transport.h"
#include "headless/headless_platform.h"
#include "jni_audio.h"
#include "jni_host_calls.h"
#include "jni_url_opener.h"
#include "phone_decoder.h"
#include "phone_renderer.h"
#include "platform_log.h"
#include "sqlite/sqlite_settings_store.h"
#include "stage/application.h"
#include "stage/log.h"
#include "stage/stage.h"
#include "stage/system_wall_clock.h"
#include "stage/trace.h"

namespace stage::android {
namespace {

constexpr const char* kLogTag = "stablestyle";

// "assets" becomes "assets/"; an empty path stays empty, since adding a slash would turn it into
// the root directory.
std::string withSeparator(const std::string& dir) {
  return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// Hands back the renderer through `renderer` as a plain pointer; the returned platform owns it.
Platform makePhonePlatform(JavaVM* vm, const std::string& assetRoot, const std::string& writableDir,
                           PhoneRenderer*& renderer) {
  const std::string activity = stablestyle::build::hostActivityClass();
  Platform p = headless::makeHeadlessPlatform({withSeparator(assetRoot), writableDir});
  // Set before the store and the transfers below, which are given its raw pointer.
  p.log = std::make_unique<PlatformLogSink>(kLogTag);
  auto drawing = std::make_unique<PhoneRenderer>(makePhoneDecoder(), vm, activity);
  // Taken before the move, which leaves `drawing` empty.
  renderer = drawing.get();
  p.renderer = std::move(drawing);
  p.images = makePhoneDecoder();
  p.audio = std::make_unique<JniAudio>(vm, activity);
  p.settings = std::make_unique<sqlite::SqliteSettingsStore>(writableDir, p.log.get());
  p.http = std::make_unique<curl::CurlHttpTransport>(curl::kFeedLimits, p.log.get());
  p.downloads = std::make_unique<curl::CurlDownloadTransport>(curl::kPictureLimits, p.log.get());
  p.urls = std::make_unique<JniUrlOpener>(vm, activity);
  p.host = std::make_unique<JniHostCalls>(vm);
  p.wallClock = std::make_unique<SystemWallClock>();
  return p;
}

// Empty when the event has no "name" field or the field holds something other than a string.
std::string sceneName(const TraceEvent& event) {
  const auto found = event.fields.find("name");
  if (found == event.fields.end()) return {};
  const auto* name = std::get_if<std::string>(&found->second.value());
  return name ? *name : std::string();
}

}  // namespace

// renderer_ is filled in while stage_ is being initialised, so it must stay declared before
// stage_; otherwise its null default would overwrite the pointer.
NativeRun::NativeRun(Application& app, JavaVM* vm, const std::string& assetRoot,
                     const std::string& writableDir)
    : app_(app),
      stage_(std::make_unique<Stage>(
          makePhonePlatform(vm, assetRoot, withSeparator(writableDir), renderer_))) {
  // The renderer's reports go to the stage's log (and so to the trace) once there is one.
  renderer_->gles().reporter().attach(
      [this](LogLevel level, const std::string& text) { stage_->log().write(level, text); });
  stage_->trace().addSink([this](const TraceEvent& event) {
    if (event.ev == "scene") scene_ = sceneName(event);
    trace_.add(event.toJsonLine());
  });
}

// Defined here because deleting the Stage needs its full type, which the header only declares.
NativeRun::~NativeRun() = default;

bool NativeRun::launch() {
  stage_->setSurfaceAttributes(app_.surfaceAttributes());
  return app_.didFinishLaunching(*stage_);
}

void NativeRun::surfaceCreated() { renderer_->gles().contextLost(); }

void NativeRun::surfaceChanged(int width, int height) {
  renderer_->gles().setOutputSize(width, height);
}

// The end is checked again after the step, so the frame in which the game ends already answers
// false.
bool NativeRun::frame() {
  if (stage_->isEnded()) return false;
  stage_->stepFrame();
  stage_->drawFrame();
  return !stage_->isEnded();
}

void NativeRun::pause() { app_.didEnterBackground(*stage_); }

void NativeRun::resume() { app_.willEnterForeground(*stage_); }

void NativeRun::touch(TouchPhase phase, int id, Vec2 at) { stage_->touch(phase, id, at); }

void NativeRun::back() {
  stage_->key(KeyCode::back, true);
  stage_->key(KeyCode::back, false);
}

}  // namespace stage::android
