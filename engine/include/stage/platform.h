#pragma once
// The backends one run uses. Every port must be set; headless/headless_platform.h makes a
// complete set of test twins.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/ports.h"

namespace stage {

class Log;

struct Platform {
  // Declared first, so destroyed last: the store, the URL opener and the host calls are handed
  // the sink and may write to it until they are gone.
  std::unique_ptr<LogSink> log;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<ImageDecoder> images;
  std::unique_ptr<AudioPort> audio;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<HttpTransport> http;
  std::unique_ptr<DownloadTransport> downloads;
  std::unique_ptr<UrlOpener> urls;
  std::unique_ptr<HostCalls> host;
  std::unique_ptr<Terminator> terminator;
  std::unique_ptr<WallClock> wallClock;
  std::string assetRoot;    // where asset names resolve first
  std::string writableDir;  // settings, downloads and captures
  // Called once with the stage's log (traced) when a stage takes this platform: backends that
  // report what they cannot do write there from then on.
  std::vector<std::function<void(Log&)>> logAttachments;
};

}  // namespace stage
