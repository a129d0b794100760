// The measuring program of the performance suite (scripts/bench.py runs it, pinned and
// interleaved, and prints the table). Each command measures one figure once and prints it as a
// number on stdout:
//   sprites software|opengl ours|sdl COUNT FRAMES    ms a drawn frame of COUNT sprites
//   game-frame software|opengl playing|banner unblended|blended FRAMES
//                                                    ms a drawn frame of the cleaning scene
//   scene-entry ours|decode                          ms from entering the cleaning scene to
//                                                    its first drawn frame (with the decode
//                                                    pool); or decoding exactly the pictures
//                                                    that frame draws, one thread
//   settings-write ours|sqlite WRITES                microseconds a committed settings write
//   heap-switches SWITCHES                           bytes the heap grew over that many
//                                                    switches into the cleaning scene
//   idle-allocs FRAMES                               allocations a drawn idle frame
//   draw-list sprites COUNT FILE | cleaning playing|banner FILE
//                                                    writes a frame's draw list (pictures and
//                                                    quads, tests/bench/love/main.lua draws it)
// "opengl" needs a display (the suite starts Xvfb).

#include <SDL.h>
#include <SDL_image.h>
#include <execinfo.h>
#include <malloc.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/app_entry.h"
#include "desktop_platform.h"
#include "frame_loops.h"
#include "script_driver.h"
#include "script_parser.h"
#include "sdl/sdl_image_decoder.h"
#include "sdl/sdl_offscreen_renderer.h"
#include "sdl/sdl_renderer.h"
#include "sdl/sdl_window.h"
#include "sprite_mix.h"
#include "sqlite/sqlite_settings_store.h"
#include "stage/application.h"
#include "stage/decode_pool.h"
#include "stage/draw_list.h"
#include "stage/scene.h"
#include "stage/stage.h"
#include "stage/texture.h"
#include "support/temp_dir.h"

// Every allocation of the process, counted, and the bytes they hold (operator new is the only
// way our code allocates). malloc's own figures would not do: chunks parked in its per-thread
// caches count as in use, a few kilobytes that come and go.
namespace {
std::atomic<long> allocations{0};
std::atomic<long> liveBytes{0};
// Set while measured frames run with PERF_SUITE_ALLOC_STACKS set: each allocation's stack goes
// to stderr (to find where a frame allocates).
std::atomic<bool> printStacks{false};
[[gnu::noinline]] void printStack() {
  if (!printStacks.exchange(false)) return;
  void* frames[16];
  backtrace_symbols_fd(frames, backtrace(frames, 16), 2);
  std::fputs("--\n", stderr);
  printStacks = true;
}
}  // namespace
void* operator new(std::size_t n) {
  ++allocations;
  printStack();
  if (void* p = std::malloc(n ? n : 1)) {
    liveBytes += static_cast<long>(malloc_usable_size(p));
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The replacements pair malloc with free; GCC cannot see that they replace each other.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static void releaseCounted(void* p) noexcept {
  if (p) liveBytes -= static_cast<long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p) noexcept { releaseCounted(p); }
void operator delete[](void* p) noexcept { releaseCounted(p); }
void operator delete(void* p, std::size_t) noexcept { releaseCounted(p); }
void operator delete[](void* p, std::size_t) noexcept { releaseCounted(p); }

namespace {

using Clock = std::chrono::steady_clock;
namespace desktop = stablestyle::desktop;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "perf_suite: %s\n", why.c_str());
  std::exit(2);
}

// A 960 x 640 SDL renderer: software on a surface, or OpenGL in a window.
struct Output {
  std::unique_ptr<stage::sdl::OffscreenRenderer> offscreen;
  std::unique_ptr<stage::sdl::SdlWindow> window;
  SDL_Renderer* sdl = nullptr;

  explicit Output(const std::string& kind) {
    std::string error;
    if (kind == "software") {
      offscreen = stage::sdl::OffscreenRenderer::create(960, 640, error);
      if (offscreen) sdl = offscreen->sdlRenderer();
    } else {
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
      window = stage::sdl::SdlWindow::open("perf", 960, 640, error);
      if (window) sdl = window->renderer();
    }
    if (!sdl) fail("no " + kind + " renderer: " + error);
  }
};

int sprites(const std::string& kind, const std::string& mode, int count, int frames) {
  Output out(kind);
  stagetest::TempDir dir;
  const auto all = benchmix::sprites(count);
  std::vector<std::string> paths;
  for (int i = 0; i < benchmix::kPictures; ++i) paths.push_back(benchmix::writePicture(dir, i));
  double ms = 0;
  if (mode == "ours") {
    stage::sdl::SdlRenderer::Options options;
    options.smoothScaling = kind != "software";
    stage::sdl::SdlRenderer renderer(out.sdl, options);
    std::vector<std::shared_ptr<const stage::Texture>> textures;
    for (const auto& p : paths) {
      textures.push_back(std::make_shared<stage::Texture>(
          "badge", p, stage::Size{benchmix::kSide, benchmix::kSide}));
    }
    stage::DrawList list;
    for (const auto& s : all) {
      list.addTextured(textures[s.picture], {{0, 0}, {benchmix::kSide, benchmix::kSide}},
                       benchmix::worldOf(s), {s.tint.r, s.tint.g, s.tint.b, s.alpha});
    }
    for (int i = 0; i < 5; ++i) renderer.renderFrame(list);
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) renderer.renderFrame(list);
    ms = msSince(start) / frames;
  } else {
    std::vector<SDL_Texture*> textures;
    for (const auto& p : paths) {
      SDL_Texture* t = IMG_LoadTexture(out.sdl, p.c_str());
      if (kind != "software") SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      textures.push_back(t);
    }
    auto frame = [&] {
      SDL_SetRenderDrawColor(out.sdl, 0, 0, 0, 255);
      SDL_RenderClear(out.sdl);
      for (const auto& s : all) benchmix::copyStraight(out.sdl, textures[s.picture], s);
      SDL_RenderPresent(out.sdl);
    };
    for (int i = 0; i < 5; ++i) frame();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) frame();
    ms = msSince(start) / frames;
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  }
  std::printf("%.6f\n", ms);
  return 0;
}

std::string assetRoot() {
  const char* env = std::getenv("STAGE_ASSETS");
  return env ? env : STAGE_ASSET_ROOT;
}

// The game on the desktop's ports at the cleaning scene, driven by a script.
struct Game {
  stagetest::TempDir data;
  std::unique_ptr<stage::sdl::SdlWindow> window;
  desktop::DesktopPlatform dp;
  std::unique_ptr<stage::Stage> stage;
  std::unique_ptr<stage::Application> app;
  std::unique_ptr<desktop::FrameLoop> loop;
  std::unique_ptr<desktop::ScriptDriver> driver;

  // `wrap` may replace the platform's renderer before the stage is made.
  Game(const std::string& kind, bool unblended,
       const std::function<void(stage::Platform&)>& wrap = {}) {
    desktop::RunMode mode = desktop::RunMode::headless;
    if (kind == "opengl") {
      std::string error;
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
      window = stage::sdl::SdlWindow::open("perf", 960, 640, error);
      if (!window) fail("no window: " + error);
      mode = desktop::RunMode::window;
    } else if (kind == "none") {
      mode = desktop::RunMode::noRender;
    }
    dp = desktop::makeDesktopPlatform(mode, window.get(), assetRoot(), data.path() + "/");
    if (!unblended) {  // the reference: the same renderer with every copy blended
      if (window) {
        dp.platform.renderer = std::make_unique<stage::sdl::SdlRenderer>(
            window->renderer(), stage::sdl::SdlRenderer::Options{.unblendedOpaque = false});
      } else {
        auto options = stage::sdl::OffscreenRenderer::defaultOptions();
        options.unblendedOpaque = false;
        std::string error;
        dp.platform.renderer = stage::sdl::OffscreenRenderer::create(960, 640, error, options);
      }
    }
    if (wrap) wrap(dp.platform);
    stage = std::make_unique<stage::Stage>(std::move(dp.platform));
    stage->seedRandom(7);
    app = stablestyle::makeApplication(
        [](stage::Stage& s) { return stablestyle::makeSceneByName(s, "cleaning"); });
    loop = std::make_unique<desktop::HeadlessLoop>(*stage, dp.transfers.get());
    driver = std::make_unique<desktop::ScriptDriver>(*stage, *app, *loop, data.path());
    stage->setSurfaceAttributes(app->surfaceAttributes());
    if (!app->didFinishLaunching(*stage)) fail("the game did not launch");
  }
  void play(const std::string& text) {
    desktop::ScriptError error;
    auto script = desktop::parseScript(text, error);
    if (!script || !driver->run(*script, 0, error)) fail("script: " + error.message);
  }
};

int gameFrame(const std::string& kind, const std::string& when, const std::string& blend,
              int frames) {
  Game game(kind, blend == "unblended");
  game.play(when == "banner" ? "wait 2.5\n" : "wait 2.5\ntap @cross\nwait 3.7\n");
  for (int i = 0; i < 5; ++i) game.stage->drawFrame();
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    game.stage->stepFrame();
    game.stage->drawFrame();
  }
  std::printf("%.6f\n", msSince(start) / frames);
  return 0;
}

// Records the pictures each drawn frame uses.
class RecordingRenderer : public stage::Renderer {
 public:
  explicit RecordingRenderer(std::unique_ptr<stage::Renderer> inner) : inner_(std::move(inner)) {}
  void renderFrame(const stage::DrawList& list) override {
    paths.clear();
    for (const auto& q : list.quads()) {
      if (q.texture) paths.insert(q.texture->path());
    }
    inner_->renderFrame(list);
  }
  bool writeLastFrame(const std::string& path) override { return inner_->writeLastFrame(path); }
  void prepare(const stage::DrawList& list) override { inner_->prepare(list); }
  bool hasPixels() const override { return true; }
  std::set<std::string> paths;

 private:
  std::unique_ptr<stage::Renderer> inner_;
};

// Entering the cleaning scene (from the launch, as the program does) and drawing its first
// frame with the software renderer and the decode pool a window has; "decode" decodes the
// pictures of that frame with the same decoder on this thread.
int sceneEntry(const std::string& mode) {
  RecordingRenderer* recorder = nullptr;
  Game game("software", true, [&](stage::Platform& platform) {
    auto options = stage::sdl::OffscreenRenderer::defaultOptions();
    options.decodeWorkers = stage::DecodePool::workersFor(std::thread::hardware_concurrency());
    std::string error;
    platform.renderer = stage::sdl::OffscreenRenderer::create(960, 640, error, options);
    if (!platform.renderer) fail(error);
    auto wrapped = std::make_unique<RecordingRenderer>(std::move(platform.renderer));
    recorder = wrapped.get();
    platform.renderer = std::move(wrapped);
  });
  const auto start = Clock::now();
  game.stage->stepFrame();
  game.stage->drawFrame();
  const double entry = msSince(start);
  if (mode == "ours") {
    std::printf("%.6f\n", entry);
    return 0;
  }
  const std::set<std::string> paths = recorder->paths;
  stage::sdl::SdlImageDecoder decoder;
  const auto decodeStart = Clock::now();
  for (const auto& p : paths) {
    if (!decoder.decode(p)) fail("cannot decode " + p);
  }
  std::printf("%.6f\n", msSince(decodeStart));
  std::fprintf(stderr, "perf_suite: %zu pictures in the first frame\n", paths.size());
  return 0;
}

constexpr const char* kRawUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

int settingsWrite(const std::string& mode, int writes) {
  stagetest::TempDir dir;
  double us = 0;
  if (mode == "ours") {
    stage::sqlite::SqliteSettingsStore store(dir.path());
    const auto start = Clock::now();
    for (int i = 0; i < writes; ++i) store.set("key" + std::to_string(i % 50), i);
    us = msSince(start) * 1000 / writes;
  } else {
    sqlite3* db = nullptr;
    sqlite3_open_v2(dir.file("raw.sqlite").c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                 "value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kRawUpsert, -1, &stmt, nullptr);
    const auto start = Clock::now();
    for (int i = 0; i < writes; ++i) {
      const std::string key = "key" + std::to_string(i % 50);
      sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
      sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
      sqlite3_bind_int(stmt, 3, i);
      if (sqlite3_step(stmt) != SQLITE_DONE) fail("raw upsert failed");
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
    us = msSince(start) * 1000 / writes;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  std::printf("%.6f\n", us);
  return 0;
}

// Heap in use (bytes) through operator new.
long heapInUse() { return liveBytes.load(); }

int heapSwitches(int switches) {
  Game game("none", true);
  game.play("wait 1\n");
  // Frames go through the program's loop, which hands finished transfers (the banner's feed
  // requests) on to the game; stepped bare, their completions would pile up in the gate.
  auto enter = [&] {
    game.stage->replaceScene(stablestyle::makeSceneByName(*game.stage, "cleaning"), 0);
    game.loop->frame();
    game.loop->frame();
  };
  for (int i = 0; i < 20; ++i) enter();  // caches and pools reach their size
  const long before = heapInUse();
  for (int i = 0; i < switches; ++i) enter();
  std::printf("%ld\n", heapInUse() - before);
  return 0;
}

int idleAllocs(int frames) {
  Game game("software", true);
  game.play("wait 2.5\ntap @cross\nwait 12\n");
  for (int i = 0; i < 900; ++i) {  // every picture of the idle scene drawn once
    game.stage->stepFrame();
    game.stage->drawFrame();
  }
  const long before = allocations.load();
  printStacks = std::getenv("PERF_SUITE_ALLOC_STACKS") != nullptr;
  for (int i = 0; i < frames; ++i) {
    game.stage->stepFrame();
    game.stage->drawFrame();
  }
  printStacks = false;
  std::printf("%.3f\n", double(allocations.load() - before) / frames);
  return 0;
}

// A frame's draw list as text: "picture INDEX PATH" lines, then one line a quad:
// "quad PICTURE|-1 additive x0 y0 x1 y1 x2 y2 x3 y3 u v w h r g b a" (corners in design
// space, bottom left first and counter-clockwise; u v w h the part of the picture shown).
void writeDrawList(const stage::DrawList& list, const std::string& file) {
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (!out) fail("cannot write " + file);
  std::map<const stage::Texture*, int> pictures;
  for (const auto& q : list.quads()) {
    if (q.texture && !pictures.contains(q.texture.get())) {
      const int index = static_cast<int>(pictures.size());
      pictures[q.texture.get()] = index;
      std::fprintf(out, "picture %d %s\n", index, q.texture->path().c_str());
    }
  }
  for (const auto& q : list.quads()) {
    std::fprintf(out, "quad %d %d", q.texture ? pictures[q.texture.get()] : -1, q.additive ? 1 : 0);
    for (const auto& c : q.corners) std::fprintf(out, " %.3f %.3f", c.x, c.y);
    std::fprintf(out, " %.5f %.5f %.5f %.5f %d %d %d %d\n", q.uv.origin.x, q.uv.origin.y,
                 q.uv.size.width, q.uv.size.height, q.color.r, q.color.g, q.color.b, q.color.a);
  }
  std::fclose(out);
}

int drawList(const std::vector<std::string>& a) {
  if (a.size() < 4) fail("draw-list sprites COUNT FILE | cleaning playing|banner FILE");
  const std::string& file = a[3];
  stage::DrawList list;
  if (a[1] == "sprites") {
    stagetest::TempDir dir;
    const std::string into = std::filesystem::path(file).parent_path().string();
    std::vector<std::shared_ptr<const stage::Texture>> textures;
    for (int i = 0; i < benchmix::kPictures; ++i) {
      const std::string made = benchmix::writePicture(dir, i);
      const std::string kept = into + "/" + std::filesystem::path(made).filename().string();
      std::filesystem::copy_file(made, kept, std::filesystem::copy_options::overwrite_existing);
      textures.push_back(std::make_shared<stage::Texture>(
          "badge", kept, stage::Size{benchmix::kSide, benchmix::kSide}));
    }
    for (const auto& s : benchmix::sprites(std::atoi(a[2].c_str()))) {
      list.addTextured(textures[s.picture], {{0, 0}, {benchmix::kSide, benchmix::kSide}},
                       benchmix::worldOf(s), {s.tint.r, s.tint.g, s.tint.b, s.alpha});
    }
    writeDrawList(list, file);
    return 0;
  }
  Game game("none", true);
  game.play(a[2] == "banner" ? "wait 2.5\n" : "wait 2.5\ntap @cross\nwait 3.7\n");
  game.stage->collectDrawList(list);
  writeDrawList(list, file);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  auto arg = [&](std::size_t i) -> const std::string& {
    if (i >= a.size()) fail("missing arguments (see the head of perf_suite.cpp)");
    return a[i];
  };
  auto number = [&](std::size_t i) { return std::atoi(arg(i).c_str()); };
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  const std::string& command = arg(0);
  int status = 2;
  if (command == "sprites")
    status = sprites(arg(1), arg(2), number(3), number(4));
  else if (command == "game-frame")
    status = gameFrame(arg(1), arg(2), arg(3), number(4));
  else if (command == "scene-entry")
    status = sceneEntry(arg(1));
  else if (command == "settings-write")
    status = settingsWrite(arg(1), number(2));
  else if (command == "heap-switches")
    status = heapSwitches(number(1));
  else if (command == "idle-allocs")
    status = idleAllocs(number(1));
  else if (command == "draw-list")
    status = drawList(a);
  else
    fail("unknown command " + command);
  std::fflush(stdout);
  std::_Exit(status);  // the figure is out; skip tearing down SDL and the game
}
