#pragma once
// The headless twins of every port, for tests and the desktop program's --headless mode:
//   - NullRenderer: draws nothing, counts frames and quads; captures fail (no pixels).
//   - PictureSizeReader: reads PNG and JPEG sizes from the file headers; decodes no pixels.
//   - RecordingAudio, RecordingUrlOpener, RecordingHostCalls, RecordingTerminator,
//     RecordingLogSink: write down every call.
//   - MemorySettingsStore: the settings store in memory (unit tests).
//   - VirtualWallClock: calendar time that advances with the frames (virtual time).
//   - OfflineHttpTransport, OfflineDownloadTransport: fail every request with the error
//     "no network backend" and say so in the stage's log (to the platform's sink before a
//     stage has attached its log); use the curl backend for real transfers.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stage/latest_entries.h"
#include "stage/platform.h"
#include "stage/ports.h"

namespace stage::headless {

class NullRenderer : public Renderer {
 public:
  void renderFrame(const DrawList& list) override;
  bool writeLastFrame(const std::string& path) override;
  bool hasPixels() const override { return false; }
  int frames = 0;
  std::size_t lastQuadCount = 0;
};

class PictureSizeReader : public ImageDecoder {
 public:
  std::optional<Size> size(const std::string& path) override;
  std::optional<Image> decode(const std::string& path) override;
};

// Size of a PNG or JPEG held in memory; nothing when the header is not one of those.
std::optional<Size> readPictureSize(const std::string& bytes);

class RecordingAudio : public AudioPort {
 public:
  struct Effect {
    unsigned id;
    std::string path;
    bool loop;
    float pitch, pan, gain;
  };
  void playMusic(const std::string& path, bool loop) override;
  void setMusicVolume(float volume) override { musicVolume = volume; }
  unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                      float gain) override;
  void stopAllEffects() override { ++stopAllCount; }
  std::string music;
  bool musicLoop = false;
  int musicStarts = 0;
  float musicVolume = 1.0f;
  // The effects played, oldest first: at most kKeptEffects of the latest (ids keep counting).
  static constexpr std::size_t kKeptEffects = kKeptRecordEntries;
  std::vector<Effect> effects;
  unsigned effectsPlayed = 0;
  int stopAllCount = 0;
};

class RecordingUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

class RecordingHostCalls : public HostCalls {
 public:
  struct Call {
    std::string className, method;
    int arg;
  };
  void callVoidInt(const std::string& className, const std::string& method, int arg) override {
    calls.push_back({className, method, arg});
  }
  std::string callString(const std::string& className, const std::string& method) override {
    calls.push_back({className, method, 0});
    return stringAnswer;
  }
  std::vector<Call> calls;
  std::string stringAnswer = "desktop-device";
};

// Records the status; the stage ends its main loop when terminate() is called on it.
class RecordingTerminator : public Terminator {
 public:
  void terminate(int status) override { statuses.push_back(status); }
  std::vector<int> statuses;
};

class RecordingLogSink : public LogSink {
 public:
  void write(LogLevel level, const std::string& text) override;
  std::vector<std::pair<LogLevel, std::string>> lines;
  // Also copy every line to stderr.
  bool echo = false;
};

class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<SettingValue> get(const std::string& key) const override;
  void set(const std::string& key, const SettingValue& value) override;

 private:
  std::vector<std::pair<std::string, SettingValue>> values_;
};

// The wall clock of a run on virtual time: it starts at `start` (by default 2027-01-01 00:00
// UTC, so that a headless run's trace does not depend on the day it runs) and advances by every
// frame, stopped ones included; set() moves it as a user setting the device's clock would.
class VirtualWallClock : public WallClock {
 public:
  static constexpr double kDefaultStart = 1798761600;
  explicit VirtualWallClock(double start = kDefaultStart) : start_(start) {}
  // Kept apart from the start, so that frames add up exactly as stage time does.
  double now() const override { return start_ + elapsed_; }
  void frameStepped(double seconds) override { elapsed_ += seconds; }
  void set(double seconds) {
    start_ = seconds;
    elapsed_ = 0;
  }

 private:
  double start_;
  double elapsed_ = 0;
};

// Where the offline transports say that they refused a request: the stage's log once one is
// attached, the platform's sink before.
class RefusalReport {
 public:
  explicit RefusalReport(LogSink& sink) : sink_(&sink) {}
  void attach(Log& log) { log_ = &log; }
  void refused(const char* what, const std::string& url);

 private:
  LogSink* sink_;
  Log* log_ = nullptr;
};

class OfflineHttpTransport : public HttpTransport {
 public:
  explicit OfflineHttpTransport(std::shared_ptr<RefusalReport> report)
      : report_(std::move(report)) {}
  void get(const std::string& url, int connectTimeoutSeconds,
           std::function<void(HttpResult)> done) override;

 private:
  std::shared_ptr<RefusalReport> report_;
};

class OfflineDownloadTransport : public DownloadTransport {
 public:
  explicit OfflineDownloadTransport(std::shared_ptr<RefusalReport> report)
      : report_(std::move(report)) {}
  void download(const std::string& url, const std::string& path, int connectTimeoutSeconds,
                std::function<void(DownloadResult)> done) override;

 private:
  std::shared_ptr<RefusalReport> report_;
};

// Non-owning views of the recorders inside a headless platform.
struct Recorders {
  NullRenderer* renderer = nullptr;
  RecordingAudio* audio = nullptr;
  RecordingUrlOpener* urls = nullptr;
  RecordingHostCalls* host = nullptr;
  RecordingTerminator* terminator = nullptr;
  RecordingLogSink* log = nullptr;
  MemorySettingsStore* settings = nullptr;  // null when another store was put in
  VirtualWallClock* wallClock = nullptr;    // null when another clock was put in
};

struct HeadlessOptions {
  std::string assetRoot;    // default: the current directory
  std::string writableDir;  // default: a new directory under the system's temporary directory
};

// A complete platform of headless twins; `out` receives pointers to the recorders. Replace any
// port of the result (a SQLite store, the curl transports, a software renderer) before handing
// it to a Stage; the log sink made here stays (the offline transports write to it until the
// stage attaches its log).
Platform makeHeadlessPlatform(const HeadlessOptions& options = {}, Recorders* out = nullptr);

}  // namespace stage::headless
