/*
 * Builds a stage on the phone's ports, then passes the host's calls on: touches and frames to the
 * stage, launch and pause to the application. The constructor adds the trace sink before launch
 * can run, so events of the launch are caught too. That sink keeps the running scene's name and
 * piles up lines until takeTrace empties them.
 */
#include "native_run.h"

#include <variant>

#include "curl/curl_download_transport.h"
#include "curl/curl_http_transport.h"
#include "headless/headless_platform.h"
#include "jni_host_calls.h"
#include "platform_log.h"
#include "sqlite/sqlite_settings_store.h"
#include "stage/application.h"
#include "stage/stage.h"
#include "stage/trace.h"

namespace stage::android {
namespace {

constexpr const char* kLogTag = "stablestyle";

// "data" becomes "data/" and "data/" stays. An empty path stays empty, since a lone "/" would mean
// the root directory.
std::string withSeparator(const std::string& dir) {
  return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

Platform makePhonePlatform(JavaVM* vm, const std::string& assetRoot,
                           const std::string& writableDir) {
  Platform p = headless::makeHeadlessPlatform({withSeparator(assetRoot), writableDir});
  p.log = std::make_unique<PlatformLogSink>(kLogTag);
  // The store is handed a raw pointer to the log sink, so the log port has to be set first.
  p.settings = std::make_unique<sqlite::SqliteSettingsStore>(writableDir, p.log.get());
  p.http = std::make_unique<curl::CurlHttpTransport>();
  p.downloads = std::make_unique<curl::CurlDownloadTransport>();
  p.host = std::make_unique<JniHostCalls>(vm);
  return p;
}

std::string sceneName(const TraceEvent& event) {
  const auto found = event.fields.find("name");
  if (found == event.fields.end()) return {};
  const auto* name = std::get_if<std::string>(&found->second.value());
  return name ? *name : std::string();
}

}  // namespace

NativeRun::NativeRun(Application& app, JavaVM* vm, const std::string& assetRoot,
                     const std::string& writableDir)
    : app_(app),
      stage_(
          std::make_unique<Stage>(makePhonePlatform(vm, assetRoot, withSeparator(writableDir)))) {
  stage_->trace().addSink([this](const TraceEvent& event) {
    if (event.ev == "scene") scene_ = sceneName(event);
    trace_.push_back(event.toJsonLine());
  });
}

// Defined here, where Stage is complete; the header only declares it, and unique_ptr needs the
// full type to delete it.
NativeRun::~NativeRun() = default;

bool NativeRun::launch() {
  stage_->setSurfaceAttributes(app_.surfaceAttributes());
  return app_.didFinishLaunching(*stage_);
}

// Checked on both sides of the step: an ended game is not stepped again, and a step that ends it
// already answers false.
bool NativeRun::frame() {
  if (stage_->isEnded()) return false;
  stage_->stepFrame();
  return !stage_->isEnded();
}

void NativeRun::pause() { app_.didEnterBackground(*stage_); }

void NativeRun::resume() { app_.willEnterForeground(*stage_); }

void NativeRun::touch(TouchPhase phase, int id, Vec2 at) { stage_->touch(phase, id, at); }

std::string NativeRun::takeTrace() {
  std::string text;
  for (const std::string& line : trace_) text += line + "\n";
  trace_.clear();
  return text;
}

}  // namespace stage::android
