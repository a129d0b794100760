#include "services/gate_lock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "services/grown_up_names.h"
#include "stage/stage.h"

namespace stablestyle {

using namespace grown_up_names;

namespace {

// Times within a microsecond are the same time, as for every delay of the stage.
constexpr double kTolerance = 1e-6;

// The stored end of the lock; nothing when none is stored or what is stored is not a time.
std::optional<double> parseWallTime(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The shortest text that reads back as the same double, so that no frame of the edge is lost.
std::string wallTimeText(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace

double GateLock::secondsLeft() {
  const std::string stored = stage_.settings().getString(kGateUnlockTimeKey);
  if (stored.empty()) return 0;
  const std::optional<double> until = parseWallTime(stored);
  const double now = stage_.wallTime();
  if (!until || *until - now <= kTolerance) {
    stage_.settings().setString(kGateUnlockTimeKey, "");
    return 0;
  }
  if (*until - now > kLockSeconds + kTolerance) {
    lockUntil(now + kLockSeconds);
    return kLockSeconds;
  }
  return *until - now;
}

bool GateLock::countWrongAnswer() {
  const int wrong = std::max(stage_.settings().getInt(kGateWrongAnswersKey, 0), 0) + 1;
  if (wrong < kWrongAnswersToLock) {
    stage_.settings().setInt(kGateWrongAnswersKey, wrong);
    return false;
  }
  stage_.settings().setInt(kGateWrongAnswersKey, 0);
  lockUntil(stage_.wallTime() + kLockSeconds);
  return true;
}

void GateLock::countRightAnswer() {
  if (stage_.settings().getInt(kGateWrongAnswersKey, 0) != 0) {
    stage_.settings().setInt(kGateWrongAnswersKey, 0);
  }
}

void GateLock::lockUntil(double wallTime) {
  stage_.settings().setString(kGateUnlockTimeKey, wallTimeText(wallTime));
}

}  // namespace stablestyle
