#pragma once
// The ports: small abstract classes that a backend implements. The core never includes SDL,
// curl or SQLite; a run bundles its backends in a Platform (platform.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "stage/geometry.h"

namespace stage {

class DrawList;
class Texture;

// A drawn frame's pixels as 32-bit words 0xXXRRGGBB (the top byte unused), rows from the top.
struct FramePixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> xrgb;  // width * height
};

// Draws a frame's list; reads pixels back for captures.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws `list` over a cleared (black) frame and presents it.
  virtual void renderFrame(const DrawList& list) = 0;
  // Writes the last drawn frame as PNG; false when the renderer cannot (no pixels, I/O error).
  virtual bool writeLastFrame(const std::string& path) = 0;
  // Copies the last drawn frame into `into` (its buffer reused), to be written elsewhere, as
  // writeLastFrame would write it; false when this renderer cannot hand its frames out so.
  virtual bool copyLastFrame(FramePixels& into) {
    (void)into;
    return false;
  }
  // The next frame drawn is one writeLastFrame will be asked for: a renderer that cannot read a
  // frame back once it is presented (a window) keeps its pixels then.
  virtual void keepNextFrame() {}
  // The pictures of `list` (a scene about to be shown) that have no pixels yet may start
  // decoding off the frame thread, so that the frame that first draws them waits less.
  virtual void prepare(const DrawList& list) { (void)list; }
  // A picture just made for the game (most are drawn soon after) may start decoding too.
  virtual void prepareTexture(const Texture& texture) { (void)texture; }
  // Work for a thread that would otherwise wait: makes one picture whose decode has finished
  // ready to draw (what its first draw would do); false when there was none.
  virtual bool uploadDecoded() { return false; }
  // False for a renderer that draws nothing (captures fail).
  virtual bool hasPixels() const = 0;
};

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, rows from the top
  bool opaque = false;             // no pixel with alpha below 255
  // A rectangle of pixels (from the top left) all of alpha 255, empty when unknown
  // (stage/opaque_interior.h); the whole picture when `opaque`.
  Rect opaqueInterior;
};

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // Pixel size of a PNG or JPEG file from its header, or nothing when unreadable.
  virtual std::optional<Size> size(const std::string& path) = 0;
  // Decoded pixels; nothing where the decoder only reads sizes, and nothing of a picture larger
  // than kMaxPictureSide (stage/picture_file.h). Safe to call from any thread.
  virtual std::optional<Image> decode(const std::string& path) = 0;
};

class AudioPort {
 public:
  virtual ~AudioPort() = default;
  // `path` is resolved; empty for a missing file (play nothing).
  virtual void playMusic(const std::string& path, bool loop) = 0;
  virtual void setMusicVolume(float volume) = 0;
  virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                              float gain) = 0;
  virtual void stopAllEffects() = 0;
};

using SettingValue = std::variant<bool, int, float, std::string>;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<SettingValue> get(const std::string& key) const = 0;
  // Committed at once.
  virtual void set(const std::string& key, const SettingValue& value) = 0;
};

struct HttpResult {
  bool ok = false;    // transfer done with status 2xx
  long status = 0;    // HTTP status, 0 when none
  std::string body;   // binary-safe
  std::string error;  // transport error text
};

// Performs requests off the main thread; `done` may run on any thread.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  virtual void get(const std::string& url, int connectTimeoutSeconds,
                   std::function<void(HttpResult)> done) = 0;
};

struct DownloadResult {
  bool ok = false;
  int errorCode = 0;
  std::string error;
};

// Downloads `url` to `path` (through a temporary file renamed when complete).
class DownloadTransport {
 public:
  virtual ~DownloadTransport() = default;
  virtual void download(const std::string& url, const std::string& path, int connectTimeoutSeconds,
                        std::function<void(DownloadResult)> done) = 0;
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool open(const std::string& url) = 0;
};

// Static methods of the host activity class.
class HostCalls {
 public:
  virtual ~HostCalls() = default;
  virtual void callVoidInt(const std::string& className, const std::string& method, int arg) = 0;
  virtual std::string callString(const std::string& className, const std::string& method) = 0;
};

// Ends the process (or, in tests, records the status and ends the main loop).
class Terminator {
 public:
  virtual ~Terminator() = default;
  virtual void terminate(int status) = 0;
};

// The calendar clock, for what must outlast a run (a lock kept over a restart). Unlike stage
// time it goes on while the game is stopped or closed, and it jumps when the device's clock is
// set: what reads it bounds what it believes.
class WallClock {
 public:
  virtual ~WallClock() = default;
  // Seconds since 1970-01-01 00:00 UTC.
  virtual double now() const = 0;
  // A frame of `seconds` went by, stopped frames included: a virtual clock advances by it, a
  // real one ignores it.
  virtual void frameStepped(double seconds) { (void)seconds; }
};

enum class LogLevel { debug, info, warning, error };

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(LogLevel level, const std::string& text) = 0;
};

}  // namespace stage
