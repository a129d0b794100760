// makeHeadlessPlatform: a complete Platform of headless twins, with a fresh temporary writable
// directory unless one is given.

#include "headless/headless_platform.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace stage::headless {

namespace {

std::string freshTemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "stage-XXXXXX").string();
  // mkdtemp overwrites the six X's in place with a unique suffix and creates the directory, so the
  // pattern must be writable and end in them; afterwards it holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary directory under " + pattern);
  }
  return pattern;
}

// Puts a new T into `slot` and returns a view of it.
template <typename T, typename Port>
T* install(std::unique_ptr<Port>& slot) {
  auto made = std::make_unique<T>();
  // Taken before the move, which leaves `made` null. The slot owns the object, so the view dangles
  // once the port is replaced.
  T* view = made.get();
  slot = std::move(made);
  return view;
}

}  // namespace

Platform makeHeadlessPlatform(const HeadlessOptions& options, Recorders* out) {
  Platform p;
  Recorders r;
  r.renderer = install<NullRenderer>(p.renderer);
  install<PictureSizeReader>(p.images);
  r.audio = install<RecordingAudio>(p.audio);
  r.settings = install<MemorySettingsStore>(p.settings);
  r.log = install<RecordingLogSink>(p.log);
  // Needs the log sink installed above. Both transports share this one report, so a single attach
  // redirects the refusals of both.
  auto refusals = std::make_shared<RefusalReport>(*r.log);
  p.http = std::make_unique<OfflineHttpTransport>(refusals);
  p.downloads = std::make_unique<OfflineDownloadTransport>(refusals);
  // Captures the shared pointer by value, so the report outlives transports that are replaced
  // before the log is attached.
  p.logAttachments.push_back([refusals](Log& log) { refusals->attach(log); });
  r.urls = install<RecordingUrlOpener>(p.urls);
  r.host = install<RecordingHostCalls>(p.host);
  r.terminator = install<RecordingTerminator>(p.terminator);
  r.wallClock = install<VirtualWallClock>(p.wallClock);
  p.assetRoot =
      options.assetRoot.empty() ? std::filesystem::current_path().string() : options.assetRoot;
  p.writableDir = options.writableDir.empty() ? freshTemporaryDirectory() : options.writableDir;
  // Creates a given directory with its missing parents; an existing one is left as it is.
  std::filesystem::create_directories(p.writableDir);
  if (out) *out = r;
  return p;
}

}  // namespace stage::headless
