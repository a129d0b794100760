// Building the ports of a desktop run.

#include "desktop_platform.h"

#include <thread>

#include "curl/curl_download_transport.h"
#include "curl/curl_http_transport.h"
#include "desktop_ports.h"
#include "desktop_url_opener.h"
#if defined(STABLESTYLE_DESKTOP_GLES)
#include "gles_window_renderer.h"
#endif
#include "headless/headless_platform.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_image_decoder.h"
#include "sdl/sdl_offscreen_renderer.h"
#include "sdl/sdl_renderer.h"
#include "sdl/sdl_window.h"
#include "sqlite/sqlite_settings_store.h"
#include "stage/system_wall_clock.h"
#include "transfer_gate.h"
#include "usable_cores.h"

namespace stablestyle::desktop {
namespace {

// A headless run draws only the frames it captures, but decodes the pictures of each scene it
// shows ahead on the cores it may use (none on one core): a shot then finds them decoded.
stage::sdl::SdlRenderer::Options headlessOptions() {
  // Only the worker count differs from the offscreen renderer's own defaults.
  auto options = stage::sdl::OffscreenRenderer::defaultOptions();
  options.decodeWorkers = headlessDecodeWorkersFor(usableCores());
  return options;
}

// Puts one renderer into `out.platform`, whatever the mode, and sets `rendererReports` when that
// renderer has a reporter. `window` is dereferenced only in window mode, so it may be null in the
// other two.
void addRenderer(DesktopPlatform& out, RunMode mode, stage::sdl::SdlWindow* window) {
  if (mode == RunMode::window && window->renderer() == nullptr) {  // a GL ES context
#if defined(STABLESTYLE_DESKTOP_GLES)
    // The reporter's address is taken before the move. Moving the unique_ptr hands over ownership
    // but leaves the renderer where it is, so the view stays valid.
    auto renderer = std::make_unique<GlesWindowRenderer>(*window);
    out.rendererReports = &renderer->reporter();
    out.platform.renderer = std::move(renderer);
    return;
#else
    // The window holds no SDL renderer in this case, so there is nothing to fall back on but the
    // null one. The run goes on, and runProgram logs the note as a warning.
    out.note = "built without the GL ES renderer: frames are not drawn";
    out.platform.renderer = std::make_unique<stage::headless::NullRenderer>();
    return;
#endif
  }
  if (mode == RunMode::window) {
    auto renderer = std::make_unique<stage::sdl::SdlRenderer>(window->renderer(),
                                                              stage::sdl::SdlRenderer::Options{});
    out.rendererReports = &renderer->reporter();
    out.platform.renderer = std::move(renderer);
    return;
  }
  if (mode == RunMode::headless) {
    // When the offscreen surface cannot be made, control falls through to the null renderer below
    // with the reason in the note. The no-render mode gets there directly and leaves the note
    // empty.
    std::string error;
    if (auto offscreen =
            stage::sdl::OffscreenRenderer::create(960, 640, error, headlessOptions())) {
      out.rendererReports = &offscreen->renderer().reporter();
      out.platform.renderer = std::move(offscreen);
      return;
    }
    out.note = "no offscreen renderer (" + error + "): frames are not drawn";
  }
  out.platform.renderer = std::make_unique<stage::headless::NullRenderer>();
}

}  // namespace

DesktopPlatform makeDesktopPlatform(RunMode mode, stage::sdl::SdlWindow* window,
                                    const std::string& assetRoot, const std::string& writableDir) {
  DesktopPlatform out;
  stage::Platform& p = out.platform;
  // The log is made first because ports below are given its address or a reference to it. It stays
  // in this local until they are all built.
  auto log = std::make_unique<StderrLogSink>();
  out.stderrLog = log.get();
  addRenderer(out, mode, window);
  if (mode == RunMode::noRender) {
    p.images = std::make_unique<stage::headless::PictureSizeReader>();
  } else {
    p.images = std::make_unique<stage::sdl::SdlImageDecoder>();
  }
  if (mode == RunMode::window) {
    auto audio = std::make_unique<stage::sdl::SdlAudio>();
    out.audioReports = &audio->reporter();
    p.audio = std::move(audio);
  } else {
    p.audio = std::make_unique<stage::headless::RecordingAudio>();
  }
  p.settings = std::make_unique<stage::sqlite::SqliteSettingsStore>(writableDir, log.get());
  p.http = std::make_unique<stage::curl::CurlHttpTransport>(stage::curl::kFeedLimits, log.get());
  p.downloads =
      std::make_unique<stage::curl::CurlDownloadTransport>(stage::curl::kPictureLimits, log.get());
  // Each plain transport is moved into a wrapper that takes its place in the platform. Both
  // wrappers share one gate, so HTTP requests and downloads are governed together, and
  // `out.transfers` lets the headless loop reach the same gate. In window mode it stays null.
  if (mode != RunMode::window) {
    out.transfers = std::make_shared<TransferGate>();
    p.http = std::make_unique<GatedHttpTransport>(std::move(p.http), out.transfers);
    p.downloads = std::make_unique<GatedDownloadTransport>(std::move(p.downloads), out.transfers);
  }
  p.urls = std::make_unique<DesktopUrlOpener>(*log, mode == RunMode::window);
  p.host = std::make_unique<DesktopHostCalls>(*log);
  // The platform owns the terminator; the plain pointer kept in `out` is how runProgram reads the
  // status after the loop.
  auto terminator = std::make_unique<DesktopTerminator>();
  out.terminator = terminator.get();
  p.terminator = std::move(terminator);
  // Headless runs are on virtual time, the calendar too, so that their traces replay.
  if (mode == RunMode::window) {
    p.wallClock = std::make_unique<stage::SystemWallClock>();
  } else {
    p.wallClock = std::make_unique<stage::headless::VirtualWallClock>();
  }
  // Must come after the last use of `log` above, since the local is null from here on. The sink
  // itself does not move, so the pointers handed out earlier remain good.
  p.log = std::move(log);
  p.assetRoot = assetRoot;
  p.writableDir = writableDir;
  return out;
}

}  // namespace stablestyle::desktop
