/*
 * Writes log text to Android's log or, on other builds, to stderr, after turning the stage's
 * levels into numeric priorities.
 */
#include "platform_log.h"

#include <cstdio>

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace stage::android {

void writePlatformLog(int priority, const char* tag, const char* text) {
#if defined(__ANDROID__)
  __android_log_write(priority, tag, text);
#else
  std::fprintf(stderr, "%d/%s: %s\n", priority, tag, text);
#endif
}

void PlatformLogSink::write(LogLevel level, const std::string& text) {
  // In the order of LogLevel: debug, info, warning, error.
  constexpr int kPriorities[] = {kLogDebug, kLogInfo, kLogWarning, kLogError};
  // The level is the index: warning, at 2, gives 5. A new LogLevel value needs its own entry
  // above.
  writePlatformLog(kPriorities[static_cast<int>(level)], tag_.c_str(), text.c_str());
}

}  // namespace stage::android
