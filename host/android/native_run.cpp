#include "native_run.h"

#include "curl/curl_download_transport.h"
#include "curl/curl_http_transport.h"
#include "headless/headless_platform.h"
#include "jni_host_calls.h"
#include "sqlite/sqlite_settings_store.h"
#include "stage/application.h"
#include "stage/stage.h"
#include "stage/trace.h"

namespace stage::android {
namespace {

constexpr const char* kLogTag = "stablestyle";

std::string withSeparator(const std::string& dir) {
  return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

Platform makePhonePlatform(JavaVM* vm, const std::string& assetRoot, const std::string& writableDir,
                           LogSink& storeLog) {
  Platform p = headless::makeHeadlessPlatform({withSeparator(assetRoot), writableDir});
  p.settings = std::make_unique<sqlite::SqliteSettingsStore>(writableDir, &storeLog);
  p.http = std::make_unique<curl::CurlHttpTransport>();
  p.downloads = std::make_unique<curl::CurlDownloadTransport>();
  p.host = std::make_unique<JniHostCalls>(vm);
  p.log = std::make_unique<PlatformLogSink>(kLogTag);
  return p;
}

}  // namespace

NativeRun::NativeRun(Application& app, JavaVM* vm, const std::string& assetRoot,
                     const std::string& writableDir)
    : app_(app),
      stage_(std::make_unique<Stage>(
          makePhonePlatform(vm, assetRoot, withSeparator(writableDir), storeLog_))) {
  stage_->trace().addSink([this](const TraceEvent& event) {
    if (event.ev == "scene") scene_ = event.fields.value("name", "");
    trace_.push_back(event.toJsonLine());
  });
}

NativeRun::~NativeRun() = default;

bool NativeRun::launch() {
  stage_->setSurfaceAttributes(app_.surfaceAttributes());
  return app_.didFinishLaunching();
}

bool NativeRun::frame() {
  if (stage_->isEnded()) return false;
  stage_->stepFrame();
  return !stage_->isEnded();
}

void NativeRun::pause() { app_.didEnterBackground(); }

void NativeRun::resume() { app_.willEnterForeground(); }

void NativeRun::touch(TouchPhase phase, int id, Vec2 at) { stage_->touch(phase, id, at); }

std::string NativeRun::takeTrace() {
  std::string text;
  for (const std::string& line : trace_) text += line + "\n";
  trace_.clear();
  return text;
}

}  // namespace stage::android
