#pragma once
// The backends one run uses. Every port must be set; headless/headless_platform.h makes a
// complete set of test twins.

#include <memory>
#include <string>

#include "stage/ports.h"

namespace stage {

struct Platform {
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<ImageDecoder> images;
  std::unique_ptr<AudioPort> audio;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<HttpTransport> http;
  std::unique_ptr<DownloadTransport> downloads;
  std::unique_ptr<UrlOpener> urls;
  std::unique_ptr<HostCalls> host;
  std::unique_ptr<Terminator> terminator;
  std::unique_ptr<LogSink> log;
  std::string assetRoot;    // where asset names resolve first
  std::string writableDir;  // settings, downloads and captures
};

}  // namespace stage
