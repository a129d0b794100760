#pragma once
// The desktop program's own ports:
//   - StderrLogSink: one "[level] text" line a log line; debug lines only when asked for (they
//     reach the trace through the stage's log either way);
//   - DesktopHostCalls: logs the host activity's static calls (no host app here) and answers
//     getUniqueID-style string calls with a fixed device id;
//   - DesktopTerminator: records the status; the main loop ends and the process exits with it.

#include <optional>
#include <string>

#include "stage/ports.h"

namespace stablestyle::desktop {

class StderrLogSink : public stage::LogSink {
 public:
  void write(stage::LogLevel level, const std::string& text) override;
  void showDebug(bool show) { showDebug_ = show; }

 private:
  bool showDebug_ = false;
};

class DesktopHostCalls : public stage::HostCalls {
 public:
  static constexpr const char* kDeviceId = "desktop-device";
  explicit DesktopHostCalls(stage::LogSink& log) : log_(log) {}
  void callVoidInt(const std::string& className, const std::string& method, int arg) override;
  std::string callString(const std::string& className, const std::string& method) override;

 private:
  stage::LogSink& log_;
};

class DesktopTerminator : public stage::Terminator {
 public:
  void terminate(int status) override {
    if (!status_) status_ = status;
  }
  // The status asked for, once the game asked to end.
  std::optional<int> status() const { return status_; }

 private:
  std::optional<int> status_;
};

}  // namespace stablestyle::desktop
