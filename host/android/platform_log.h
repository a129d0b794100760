#pragma once
// The platform log of the phone build: the Android log on a phone, stderr on the desktop
// machine the library is tested on ("3/main: appInit").

#include <string>

#include "stage/ports.h"

namespace stage::android {

// Android log priorities.
constexpr int kLogDebug = 3;
constexpr int kLogInfo = 4;
constexpr int kLogWarning = 5;
constexpr int kLogError = 6;

void writePlatformLog(int priority, const char* tag, const char* text);

// The stage's log into the platform log under one tag, each level at its priority.
class PlatformLogSink : public LogSink {
 public:
  explicit PlatformLogSink(std::string tag) : tag_(std::move(tag)) {}
  void write(LogLevel level, const std::string& text) override;

 private:
  std::string tag_;
};

}  // namespace stage::android
