// runProgram: the mode, the platform, the stage, the application and the loop of one run.

#include "desktop_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/app_entry.h"
#include "demo_scene.h"
#include "desktop_memory.h"
#include "desktop_platform.h"
#include "desktop_ports.h"
#include "frame_loops.h"
#include "script_driver.h"
#include "script_parser.h"
#include "sdl/sdl_reporter.h"
#include "sdl/sdl_window.h"
#include "services/grown_up_names.h"
#include "stage/application.h"
#include "stage/scene.h"
#include "stage/stage.h"
#include "trace_file.h"

namespace stablestyle::desktop {
namespace {

constexpr const char* kDemoSceneName = "demo";
constexpr double kUnscriptedHeadlessSeconds = 30;
// The window's icon in the asset pack (also the installed program's icon).
constexpr const char* kWindowIcon = "desktop/stablestyle.png";

void say(const std::string& text) { std::fprintf(stderr, "stablestyle: %s\n", text.c_str()); }

// A variable that is set but empty counts as unset. A true result only means that opening a window
// is worth trying; the attempt can still fail.
bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Returns nothing after saying why, so the caller only has to choose the exit status. The file
// test comes first because a directory may open as a stream and then read as empty, which would
// pass for a script without commands.
std::optional<Script> loadScript(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    say("the script " + path + " is not a file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    say("cannot read the script " + path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ScriptError error;
  auto script = parseScript(text.str(), error);
  if (!script) say(path + ":" + std::to_string(error.line) + ": " + error.message);
  return script;
}

// An asset pack that is not there would give a blank game that says nothing of why.
bool isAssetDirectory(const std::string& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  say("the asset directory " + dir + " does not exist or is not a directory (--assets DIR)");
  return false;
}

// The writable directory, made if needed, with a trailing separator.
std::optional<std::string> prepareDataDir(const std::string& dir) {
  // The result of create_directories is not looked at: the test that follows decides, and it also
  // accepts a directory that was already there.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) {
    say("cannot make the data directory " + dir);
    return std::nullopt;
  }
  // "data" becomes "data/" and "data/" stays as it is; makeDesktopPlatform requires the separator.
  return dir.ends_with('/') ? dir : dir + "/";
}

// The application of the run: the demonstration one for --scene demo or when there is no
// game application; otherwise the game's, starting at --scene when one is given.
struct Launch {
  std::unique_ptr<stage::Application> app;
  // Shared with the scene factory, which runs later than chooseApplication and so cannot refer to
  // a local there. It stays false when no factory is made.
  std::shared_ptr<bool> unknownScene = std::make_shared<bool>(false);
};

Launch chooseApplication(const DesktopOptions& o) {
  Launch launch;
  if (o.scene != kDemoSceneName) {
    std::function<std::shared_ptr<stage::Scene>(stage::Stage&)> first;
    if (!o.scene.empty()) {
      // The name is captured by value, so the factory does not depend on the options. A null scene
      // is noted in the shared flag and still returned; runProgram turns the flag into its message
      // and status.
      first = [name = o.scene, unknown = launch.unknownScene](stage::Stage& stage) {
        auto scene = makeSceneByName(stage, name);
        *unknown = scene == nullptr;
        return scene;
      };
    }
    launch.app = makeApplication(std::move(first), o.promotionBase);
  }
  // Reached with no application either because the demo was asked for or because makeApplication
  // gave none.
  if (!launch.app) launch.app = std::make_unique<DemoApplication>();
  return launch;
}

// Sends what the backends report to the stage's log (and so to the trace).
void attachReports(stage::Stage& stage, const DesktopPlatform& dp) {
  // Holds the stage by reference, so it may be called only while the stage lives. The reporters
  // belong to ports that were moved into that stage's platform.
  auto toLog = [&stage](stage::LogLevel level, const std::string& text) {
    stage.log().write(level, text);
  };
  if (dp.rendererReports) dp.rendererReports->attach(toLog);
  if (dp.audioReports) dp.audioReports->attach(toLog);
  if (!dp.note.empty()) stage.log().warning("%s", dp.note.c_str());
}

// A missing or unreadable icon costs a warning, not the run.
void showIcon(stage::sdl::SdlWindow& window, const std::string& assets, stage::Stage& stage) {
  std::string error;
  if (!window.setIcon(assets + "/" + kWindowIcon, error)) {
    stage.log().warning("window: %s", error.c_str());
  }
}

// Runs one of three loops: the script from command `first` on, a window until its loop is
// finished, or a fixed stretch of virtual time. Only a failed script gives a status other than 0.
int runLoop(const DesktopOptions& o, const Script& script, std::size_t first, stage::Stage& stage,
            ScriptDriver& driver, FrameLoop& loop, bool windowed) {
  if (!o.script.empty()) {
    ScriptError error;
    if (driver.run(script, first, error)) return 0;
    const std::string where = o.script + ":" + std::to_string(error.line) + ": ";
    say(where + error.message);
    // A shot still being written when the game quit may fail after the trace's last event.
    if (!stage.isEnded()) stage.log().error("script %s%s", where.c_str(), error.message.c_str());
    // The same status as for a script that cannot be loaded and for an unknown scene.
    return 2;
  }
  if (windowed) {
    while (!loop.finished()) loop.frame();
    return 0;
  }
  say("headless without a script: running " + std::to_string(int(kUnscriptedHeadlessSeconds)) +
      " s of stage time");
  // The time limit is turned into a number of frames up front, and a loop that finishes earlier
  // ends the run sooner.
  for (long i = driver.framesFor(kUnscriptedHeadlessSeconds); i > 0 && !loop.finished(); --i) {
    loop.frame();
  }
  return 0;
}

}  // namespace

// Returns the exit status: 1 when the surroundings fail (assets, data directory, trace, launch), 2
// for a bad script or scene name, otherwise the game's own status or 0. The script is loaded
// before anything else, so a mistake in it shows before a window opens.
int runProgram(const DesktopOptions& o) {
  Script script;
  if (!o.script.empty()) {
    auto loaded = loadScript(o.script);
    if (!loaded) return 2;
    script = std::move(*loaded);
  }
  // noRender is tested first because --no-render sets headless as well.
  RunMode mode = o.noRender ? RunMode::noRender : o.headless ? RunMode::headless : RunMode::window;
  std::unique_ptr<stage::sdl::SdlWindow> window;
  if (mode == RunMode::window) {
    // Set before the window and the ports exist, so that the large buffers they allocate already
    // follow it.
    returnLargeBuffersToTheSystem();
    // This text stands when no display is found and open() is not tried; otherwise open() is given
    // the string for its own error.
    std::string error = "no display ($DISPLAY is not set)";
    const auto graphics = o.renderer == "gles" ? stage::sdl::SdlWindow::Graphics::glesContext
                                               : stage::sdl::SdlWindow::Graphics::sdlRenderer;
    if (hasDisplay()) {
      window = stage::sdl::SdlWindow::open("Stable Style", 960, 640, error, graphics);
    }
    if (!window) {
      say(error + ": running headless");
      // The mode has to change along with the missing window, since makeDesktopPlatform
      // dereferences the window in window mode.
      mode = RunMode::headless;
    }
  }
  // Tests the window and not the options, so a run that fell back to headless gets the headless
  // heap settings too, replacing the mapping threshold set above.
  if (!window) keepLargeBuffersInTheHeap();
  if (!isAssetDirectory(o.assets)) return 1;
  const auto writable = prepareDataDir(o.data);
  if (!writable) return 1;
  std::unique_ptr<TraceFile> traceFile;
  if (!o.trace.empty()) {
    std::string error;
    traceFile = TraceFile::open(o.trace, error);
    if (!traceFile) {
      say(error);
      return 1;
    }
  }

  // `window` is declared before `dp` and `stage`, so it is destroyed after them, as the platform
  // requires.
  DesktopPlatform dp = makeDesktopPlatform(mode, window.get(), o.assets, *writable);
  DesktopTerminator* terminator = dp.terminator;
  dp.stderrLog->showDebug(o.verbose);
  // Only the platform is moved out. The plain pointers, the gate and the note in `dp` are still
  // used below and point at ports the stage now owns.
  stage::Stage stage(std::move(dp.platform));
  if (traceFile)
    stage.trace().addSink([t = traceFile.get()](const stage::TraceEvent& e) { t->write(e); });
  // Comes after the trace sink is added, so that the note and later reports reach the trace file
  // as well.
  attachReports(stage, dp);
  if (window) showIcon(*window, o.assets, stage);
  // The optional is tested, not its value, so --seed 0 is a real seed. Without the option each run
  // draws a new one.
  stage.seedRandom(o.seed ? *o.seed : std::random_device{}());

  Launch launch = chooseApplication(o);
  std::unique_ptr<FrameLoop> loop;
  if (window) {
    loop = std::make_unique<WindowLoop>(stage, *launch.app, *window);
  } else {
    // The loop gets a plain pointer to the gate; `dp` keeps its share until the end of the run and
    // so outlives the loop.
    loop = std::make_unique<HeadlessLoop>(stage, dp.transfers.get());
  }
  ScriptDriver driver(stage, *launch.app, *loop, o.shots);
  // The presets take effect before the application launches. The index returned is where runLoop
  // later takes up the script.
  const std::size_t first = driver.applyPresets(script);
  // Only true is ever stored, so leaving the option out does not clear a value saved by an earlier
  // run in the same data directory.
  if (o.parentalGate) stage.settings().setBool(grown_up_names::kParentalGateKey, true);
  stage.setSurfaceAttributes(launch.app->surfaceAttributes());
  int status = 0;
  bool scriptFailed = false;
  if (!launch.app->didFinishLaunching(stage)) {
    say("the application did not launch");
    status = 1;
  } else if (*launch.unknownScene) {
    // The flag means something only after the launch, which is when the scene factory can have
    // run.
    say("unknown scene \"" + o.scene + "\"");
    status = 2;
  } else {
    // Done after the launch, when the application has had its chance to set up the view and its
    // design resolution.
    if (window && stage.view()) window->setDesignSize(stage.view()->designResolutionSize());
    status = runLoop(o, script, first, stage, driver, *loop, window != nullptr);
    scriptFailed = status != 0;
  }
  // If the script ends well and the game quit with status 3, the run returns 3; if the script
  // failed with 2, the 2 is kept. The "quit" event is emitted here only when the game did not ask
  // to end.
  if (terminator->status()) {
    // The game quit (traced already); a shot that failed before, found only then, still fails
    // the run.
    if (!scriptFailed) status = *terminator->status();
  } else {
    stage.trace().emit("quit", {{"status", status}});
  }
  // Checked last so that a failure to write the final event counts too. It replaces whatever
  // status the run had with 1.
  if (traceFile && traceFile->failed()) {
    say("cannot write the whole trace to " + traceFile->path() + " (is the disk full?)");
    return 1;
  }
  return status;
}

}  // namespace stablestyle::desktop
