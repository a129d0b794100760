// The desktop ports: stderr log, host-call log, terminator.

#include "desktop_ports.h"

#include <cstdio>

#include "stage/log.h"

namespace stablestyle::desktop {

// Only debug lines are filtered, and they are dropped until showDebug(true) is called; other
// levels are written regardless.
void StderrLogSink::write(stage::LogLevel level, const std::string& text) {
  if (level == stage::LogLevel::debug && !showDebug_) return;
  std::fprintf(stderr, "[%s] %s\n", stage::logLevelName(level), text.c_str());
}

void DesktopHostCalls::callVoidInt(const std::string& className, const std::string& method,
                                   int arg) {
  // Nothing is called: the line is the whole effect, and at debug level it reaches stderr only
  // with --verbose.
  log_.write(stage::LogLevel::debug,
             "host call " + className + "." + method + "(" + std::to_string(arg) + ")");
}

std::string DesktopHostCalls::callString(const std::string& className, const std::string& method) {
  log_.write(stage::LogLevel::debug,
             "host call " + className + "." + method + "() -> " + kDeviceId);
  return kDeviceId;
}

}  // namespace stablestyle::desktop
