// The measuring program of the performance suite (scripts/bench.py runs it, pinned and
// interleaved, and prints the table). Each command measures one figure once and prints it as a
// number on stdout:
//   sprites software|opengl ours|sdl COUNT FRAMES    ms a drawn frame of COUNT sprites
//   gles-sprites COUNT FRAMES                        the same through the GL ES renderer
//   game-frame software|opengl|gles playing|banner unblended|blended FRAMES
//                                                    ms a drawn frame of the cleaning scene
//   scene-entry SCENE ours|decode                    the steady clock (s) when the first frame
//                                                    of a launch into SCENE is drawn (with the
//                                                    decode pool); or ms decoding exactly the
//                                                    pictures that frame draws with SDL2_image,
//                                                    one thread
//   screen-frame software|opengl SCENE SCRIPT ours|sdl FRAMES
//                                                    ms a steady frame of a screen (SCENE, then
//                                                    SCRIPT), or of its visible draw list drawn
//                                                    straight through SDL
//   fill SCENE SCRIPT before|after|least             pixels a frame fills, in screens, before
//                                                    or after hidden quads are culled, or the
//                                                    least any renderer must fill for it
//   reentry-decodes                                  decodes of pictures decoded before in the
//                                                    run, over scene switches that re-enter
//   window-rss PASSES FIRST AGAIN                    resident MB after each pass of the tour in
//                                                    a window (PERF_SUITE_HEAP_DETAIL: where it
//                                                    is, on stderr)
//   settings-write ours|sqlite WRITES                microseconds a committed settings write
//   heap-switches SWITCHES                           bytes the heap grew over that many
//                                                    switches into the cleaning scene
//   idle-allocs FRAMES                               allocations a drawn idle frame
//   draw-list sprites COUNT FILE | screen SCENE SCRIPT visible|all FILE
//                                                    writes a frame's draw list (pictures and
//                                                    quads, tests/bench/love/main.lua draws it)
// "opengl" needs a display (the suite starts Xvfb).

#include <SDL.h>
#include <SDL_image.h>
#include <execinfo.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/app_entry.h"
#include "desktop_memory.h"
#include "desktop_platform.h"
#include "frame_loops.h"
#include "gles_bench.h"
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

  // `wrap` may replace the platform's renderer before the stage is made. The promotion feed is
  // fetched from STAGE_PROMOTION_BASE when set (the suite serves the demonstration feed).
  Game(const std::string& kind, bool unblended,
       const std::function<void(stage::Platform&)>& wrap = {},
       const std::string& firstScene = "cleaning") {
    desktop::RunMode mode = desktop::RunMode::headless;
    if (kind == "opengl" || kind == "gles") {
      std::string error;
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
      window = kind == "gles" ? glesbench::openWindow(error)
                              : stage::sdl::SdlWindow::open("perf", 960, 640, error);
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
    const char* base = std::getenv("STAGE_PROMOTION_BASE");
    app = stablestyle::makeApplication(
        [firstScene](stage::Stage& s) { return stablestyle::makeSceneByName(s, firstScene); },
        base ? base : "");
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
  void prepareTexture(const stage::Texture& texture) override { inner_->prepareTexture(texture); }
  bool hasPixels() const override { return true; }
  std::set<std::string> paths;

 private:
  std::unique_ptr<stage::Renderer> inner_;
};

// Launching into SCENE (as the program does) and drawing its first frame with the renderer of
// the program's headless runs (software, its decode pool on the cores the process may use):
// "ours" prints the steady clock's seconds when
// that frame is drawn (the suite subtracts the moment it started the process); "decode"
// decodes the pictures of that frame with SDL2_image (libpng and zlib) on this thread, in ms.
int sceneEntry(const std::string& scene, const std::string& mode) {
  RecordingRenderer* recorder = nullptr;
  // "ours" keeps the renderer the program's headless run makes (its decode pool on the cores
  // the process may use); "decode" wraps it to learn the pictures of the first frame.
  std::function<void(stage::Platform&)> record;
  if (mode != "ours") {
    record = [&](stage::Platform& platform) {
      auto wrapped = std::make_unique<RecordingRenderer>(std::move(platform.renderer));
      recorder = wrapped.get();
      platform.renderer = std::move(wrapped);
    };
  }
  desktop::keepLargeBuffersInTheHeap();  // as the program's headless runs keep their heap
  Game game("software", true, record, scene);
  game.stage->stepFrame();
  game.stage->drawFrame();
  if (mode == "ours") {
    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    std::printf("%.6f\n", now);
    return 0;
  }
  const std::set<std::string> paths = recorder->paths;
  stage::sdl::SdlImageDecoder decoder(stage::sdl::SdlImageDecoder::Png::sdlImage);
  const auto decodeStart = Clock::now();
  for (const auto& p : paths) {
    if (!decoder.decode(p)) fail("cannot decode " + p);
  }
  std::printf("%.6f\n", msSince(decodeStart));
  std::fprintf(stderr, "perf_suite: %zu pictures in the first frame\n", paths.size());
  return 0;
}

std::string readText(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) fail("cannot read " + path);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// A software renderer on a surface for the game, kept at hand (its SDL renderer, its stats).
struct Offscreen {
  stage::sdl::OffscreenRenderer* out = nullptr;
  std::function<void(stage::Platform&)> wrap(stage::sdl::SdlRenderer::Options options) {
    return [this, options](stage::Platform& platform) {
      std::string error;
      auto made = stage::sdl::OffscreenRenderer::create(960, 640, error, options);
      if (!made) fail(error);
      out = made.get();
      platform.renderer = std::move(made);
    };
  }
};

// A game at a screen: SCENE launched, SCRIPT played, a few frames drawn so that every picture
// of the screen is decoded (and known opaque or not).
struct Screen {
  Offscreen offscreen;
  std::unique_ptr<Game> game;
  SDL_Renderer* sdl = nullptr;
  Screen(const std::string& kind, const std::string& scene, const std::string& script) {
    if (kind == "software") {
      game = std::make_unique<Game>(
          kind, true, offscreen.wrap(stage::sdl::OffscreenRenderer::defaultOptions()), scene);
      sdl = offscreen.out->sdlRenderer();
    } else {
      game = std::make_unique<Game>(kind, true, std::function<void(stage::Platform&)>{}, scene);
      sdl = game->window->renderer();
    }
    game->play(readText(script));
    for (int i = 0; i < 5; ++i) game->stage->drawFrame();
  }
};

// The quads of a list drawn straight through SDL, as a program of its own would: every
// picture loaded with IMG_LoadTexture, each rectangle copied with SDL_RenderCopyExF, the other
// quads drawn as geometry, solid ones filled; no other work.
class StraightSdl {
 public:
  StraightSdl(SDL_Renderer* sdl, const stage::DrawList& list, bool smooth) : sdl_(sdl) {
    for (const auto& q : list.quads()) {
      Item item{q, nullptr};
      if (q.texture) {
        SDL_Texture*& t = textures_[q.texture->path()];
        if (!t) {
          t = IMG_LoadTexture(sdl, q.texture->path().c_str());
          if (!t) fail("cannot load " + q.texture->path());
          if (smooth) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        item.texture = t;
        item.quad.texture = nullptr;
      }
      items_.push_back(item);
    }
  }
  ~StraightSdl() {
    for (auto& [path, t] : textures_) SDL_DestroyTexture(t);
  }
  void frame() {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    for (const Item& item : items_) draw(item);
    SDL_RenderPresent(sdl_);
  }

 private:
  struct Item {
    stage::DrawQuad quad;
    SDL_Texture* texture;
  };
  void draw(const Item& item) {
    const stage::DrawQuad& q = item.quad;
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = {q.corners[i].x, 640 - q.corners[i].y};
    const SDL_BlendMode blend = q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const SDL_FPoint e1{p[1].x - p[0].x, p[1].y - p[0].y}, e2{p[0].x - p[3].x, p[0].y - p[3].y};
    const bool rectangle = std::abs(e1.x * e2.x + e1.y * e2.y) < 1e-2f &&
                           std::abs(p[2].x - p[1].x - (p[3].x - p[0].x)) < 0.01f &&
                           std::abs(p[2].y - p[1].y - (p[3].y - p[0].y)) < 0.01f;
    if (!item.texture && q.axisAligned) {
      const SDL_FRect r{p[3].x, p[3].y, p[1].x - p[3].x, p[1].y - p[3].y};
      SDL_SetRenderDrawBlendMode(sdl_, blend);
      SDL_SetRenderDrawColor(sdl_, q.color.r, q.color.g, q.color.b, q.color.a);
      SDL_RenderFillRectF(sdl_, &r);
      return;
    }
    if (item.texture && rectangle) {
      int tw = 0, th = 0;
      SDL_QueryTexture(item.texture, nullptr, nullptr, &tw, &th);
      const SDL_Rect src{int(std::lround(q.uv.minX() * tw)), int(std::lround(q.uv.minY() * th)),
                         int(std::lround(q.uv.size.width * tw)),
                         int(std::lround(q.uv.size.height * th))};
      const float w = std::hypot(e1.x, e1.y), h = std::hypot(e2.x, e2.y);
      const bool mirrored = e1.x * e2.y - e1.y * e2.x < 0;
      const SDL_FPoint along = mirrored ? SDL_FPoint{-e1.x, -e1.y} : e1;
      const float cx = (p[0].x + p[2].x) / 2, cy = (p[0].y + p[2].y) / 2;
      const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
      SDL_SetTextureColorMod(item.texture, q.color.r, q.color.g, q.color.b);
      SDL_SetTextureAlphaMod(item.texture, q.color.a);
      SDL_SetTextureBlendMode(item.texture, blend);
      SDL_RenderCopyExF(sdl_, item.texture, &src, &dst,
                        std::atan2(along.y, along.x) * 180.0 / 3.14159265358979, nullptr,
                        mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
      return;
    }
    const SDL_Color c{q.color.r, q.color.g, q.color.b, q.color.a};
    const float u0 = q.uv.minX(), u1 = q.uv.maxX(), v0 = q.uv.minY(), v1 = q.uv.maxY();
    const SDL_Vertex v[4] = {
        {p[0], c, {u0, v1}}, {p[1], c, {u1, v1}}, {p[2], c, {u1, v0}}, {p[3], c, {u0, v0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (item.texture)
      SDL_SetTextureBlendMode(item.texture, blend);
    else
      SDL_SetRenderDrawBlendMode(sdl_, blend);
    SDL_RenderGeometry(sdl_, item.texture, v, 4, indices, 6);
  }

  SDL_Renderer* sdl_;
  std::map<std::string, SDL_Texture*> textures_;
  std::vector<Item> items_;
};

// A steady frame of a screen: ours stepped and drawn (visit, culling and renderer), or its
// visible draw list drawn straight through SDL on the same renderer.
int screenFrame(const std::string& kind, const std::string& scene, const std::string& script,
                const std::string& mode, int frames) {
  Screen screen(kind, scene, script);
  stage::Stage& st = *screen.game->stage;
  double ms = 0;
  if (mode == "ours") {
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
      st.stepFrame();
      st.drawFrame();
    }
    ms = msSince(start) / frames;
  } else {
    stage::DrawList list;
    st.collectDrawList(list);
    StraightSdl straight(screen.sdl, list, kind != "software");
    for (int i = 0; i < 5; ++i) straight.frame();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) straight.frame();
    ms = msSince(start) / frames;
  }
  std::printf("%.6f\n", ms);
  return 0;
}

// The area of quad `q` that falls on the 960 x 640 screen, in design points (its polygon
// clipped to the screen).
double areaOnScreen(const stage::DrawQuad& q) {
  std::vector<stage::Vec2> poly(std::begin(q.corners), std::end(q.corners));
  const auto clip = [&](auto inside, auto cut) {
    std::vector<stage::Vec2> kept;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const stage::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
      if (inside(a)) kept.push_back(a);
      if (inside(a) != inside(b)) kept.push_back(cut(a, b));
    }
    poly = std::move(kept);
  };
  const auto atX = [](float x) {
    return [x](stage::Vec2 a, stage::Vec2 b) {
      const float t = (x - a.x) / (b.x - a.x);
      return stage::Vec2{x, a.y + (b.y - a.y) * t};
    };
  };
  const auto atY = [](float y) {
    return [y](stage::Vec2 a, stage::Vec2 b) {
      const float t = (y - a.y) / (b.y - a.y);
      return stage::Vec2{a.x + (b.x - a.x) * t, y};
    };
  };
  clip([](stage::Vec2 v) { return v.x >= 0; }, atX(0));
  clip([](stage::Vec2 v) { return v.x <= 960; }, atX(960));
  clip([](stage::Vec2 v) { return v.y >= 0; }, atY(0));
  clip([](stage::Vec2 v) { return v.y <= 640; }, atY(640));
  double twice = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const stage::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    twice += double(a.x) * b.y - double(b.x) * a.y;
  }
  return std::abs(twice) / 2;
}

// The least any renderer must fill to make the frame of `list`, in screens: at each pixel
// centre, every quad that shows there (alpha above 0 after the tint and the picture's texel,
// nearest) from the top down to the first that hides what lies below it (its texel and tint
// of alpha 255, not additive). Pictures are decoded here for their alpha.
double leastFill(const stage::DrawList& list) {
  constexpr int kWidth = 960, kHeight = 640;
  std::vector<bool> hidden(std::size_t{kWidth} * kHeight, false);
  std::map<std::string, std::optional<stage::Image>> pictures;
  stage::sdl::SdlImageDecoder decoder;
  double filled = 0;
  const auto& quads = list.quads();
  for (auto q = quads.rbegin(); q != quads.rend(); ++q) {
    if (q->color.a == 0) continue;
    const stage::Image* image = nullptr;
    if (q->texture) {
      auto [it, made] = pictures.try_emplace(q->texture->path());
      if (made) it->second = decoder.decode(q->texture->path());
      if (!it->second) continue;
      image = &*it->second;
    }
    // corners: bottom left, bottom right, top right, top left; the picture's top left is [3].
    const stage::Vec2 origin = q->corners[3];
    const stage::Vec2 along{q->corners[2].x - origin.x, q->corners[2].y - origin.y};
    const stage::Vec2 down{q->corners[0].x - origin.x, q->corners[0].y - origin.y};
    const double det = double(along.x) * down.y - double(along.y) * down.x;
    if (std::abs(det) < 1e-9) continue;
    float minX = kWidth, maxX = 0, minY = kHeight, maxY = 0;
    for (const auto& c : q->corners) {
      minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
      minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    const int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(kWidth, int(std::ceil(maxX)));
    const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(kHeight, int(std::ceil(maxY)));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::size_t at = std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x);
        if (hidden[at]) continue;
        const double px = x + 0.5 - origin.x, py = y + 0.5 - origin.y;
        const double u = (px * down.y - py * down.x) / det, v = (along.x * py - along.y * px) / det;
        if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
        int alpha = q->color.a;
        if (image) {
          const int tx = std::clamp(int((q->uv.minX() + u * q->uv.size.width) * image->width), 0,
                                    image->width - 1);
          const int ty = std::clamp(int((q->uv.minY() + v * q->uv.size.height) * image->height), 0,
                                    image->height - 1);
          alpha = alpha * image->rgba[(std::size_t(ty) * image->width + tx) * 4 + 3] / 255;
        }
        if (alpha == 0) continue;
        filled += 1;
        if (alpha == 255 && !q->additive) hidden[at] = true;
      }
    }
  }
  return filled / (double(kWidth) * kHeight);
}

// Pixels a frame of the screen fills, in screens (960 x 640): every quad of alpha above 0
// ("before": what was drawn before hidden quads were culled), what the culled list draws
// ("after"), or the least any renderer must fill for that frame ("least", leastFill).
int fill(const std::string& scene, const std::string& script, const std::string& mode) {
  Screen screen("software", scene, script);
  stage::Stage& st = *screen.game->stage;
  st.setCullingHiddenQuads(mode == "after");
  stage::DrawList list;
  st.collectDrawList(list);
  if (mode == "least") {
    std::printf("%.6f\n", leastFill(list));
    return 0;
  }
  double area = 0;
  for (const auto& q : list.quads()) {
    if (q.color.a > 0) area += areaOnScreen(q);
  }
  std::printf("%.6f\n", area / (960.0 * 640.0));
  return 0;
}

// Counts the decodes of each version of each picture file (its path, inode, size and time: a
// file replaced on disk, a promotion picture downloaded again, is another version), from any
// thread (the decode pool's workers call it too).
class CountingDecoder : public stage::ImageDecoder {
 public:
  explicit CountingDecoder(stage::sdl::SdlImageDecoder::Png png) : inner_(png) {}
  std::optional<stage::Size> size(const std::string& path) override { return inner_.size(path); }
  std::optional<stage::Image> decode(const std::string& path) override {
    struct stat st {};
    std::string version = path;
    if (::stat(path.c_str(), &st) == 0) {
      version += " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
                 std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    {
      std::lock_guard lock(mutex_);
      ++counts_[version];
    }
    return inner_.decode(path);
  }
  std::map<std::string, int> counts() {
    std::lock_guard lock(mutex_);
    return counts_;
  }

 private:
  stage::sdl::SdlImageDecoder inner_;
  std::mutex mutex_;
  std::map<std::string, int> counts_;
};

// Decodes of pictures already decoded in this run, over scene switches that re-enter scenes:
// selection, cleaning, selection, cleaning, spa, selection, spa, each drawn for 2 s.
int reentryDecodes() {
  CountingDecoder counting(stage::sdl::SdlImageDecoder::Png::libdeflate);
  auto options = stage::sdl::OffscreenRenderer::defaultOptions();
  options.decoder = &counting;
  Offscreen offscreen;
  Game game("software", true, offscreen.wrap(options), "selection");
  for (const char* next : {"", "cleaning", "selection", "cleaning", "spa", "selection", "spa"}) {
    if (*next) game.stage->replaceScene(stablestyle::makeSceneByName(*game.stage, next), 0.5);
    for (int i = 0; i < 60; ++i) {
      game.loop->frame();
      game.stage->drawFrame();
    }
  }
  int again = 0, decodes = 0;
  for (const auto& [path, n] : counting.counts()) {
    decodes += n;
    again += n - 1;
    if (n > 1) std::fprintf(stderr, "perf_suite: decoded %d times: %s\n", n, path.c_str());
  }
  std::fprintf(stderr, "perf_suite: %d decodes of %zu picture files (each version)\n", decodes,
               counting.counts().size());
  std::printf("%d\n", again);
  return 0;
}

// Resident memory of the process, in MB.
double residentMb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The window's frame loop without pacing: every frame stepped, one in `every` drawn (and every
// frame a capture or a shot needs); the heap trimmed after scene switches as WindowLoop does.
class UnpacedWindowLoop : public desktop::FrameLoop {
 public:
  UnpacedWindowLoop(stage::Stage& stage, int every) : stage_(stage), every_(every), trim_(stage) {}
  void frame() override {
    stage_.stepFrame();
    if (stage_.needsPixels() || ++frames_ % every_ == 0) stage_.drawFrame();
    trim_.afterFrame();
  }
  bool drawNow() override {
    stage_.drawFrame();
    return true;
  }
  bool finished() const override { return stage_.isEnded(); }

 private:
  stage::Stage& stage_;
  int every_;
  int frames_ = 0;
  desktop::HeapTrimAfterSceneSwitch trim_;
};

// With PERF_SUITE_HEAP_DETAIL set, where the memory of a pass is, on stderr: the texture
// cache, the bytes our code holds (operator new) and glibc's heap, in MB.
void printHeapDetail(int pass, stage::Stage& stage) {
  if (!std::getenv("PERF_SUITE_HEAP_DETAIL")) return;
  const struct mallinfo2 heap = mallinfo2();
  constexpr double kMb = 1024.0 * 1024.0;
  std::fprintf(stderr,
               "perf_suite: pass %d: %zu textures kept (%.1f), ours %.1f, heap in use %.1f, "
               "free in the heap %.1f, mapped blocks %.1f\n",
               pass, stage.textures().keptCount(), double(stage.textures().keptBytes()) / kMb,
               double(liveBytes.load()) / kMb, double(heap.uordblks) / kMb,
               double(heap.fordblks) / kMb, double(heap.hblkhd) / kMb);
}

// A window run of PASSES passes of the tour (the first from launch, FIRST; the others from the
// main menu where a pass ends, AGAIN), printing the resident memory after each pass in MB.
int windowRss(int passes, const std::string& first, const std::string& again) {
  desktop::returnLargeBuffersToTheSystem();
  Game game("opengl", true, {}, "splash");
  game.loop = std::make_unique<UnpacedWindowLoop>(*game.stage, 30);
  game.driver =
      std::make_unique<desktop::ScriptDriver>(*game.stage, *game.app, *game.loop, game.data.path());
  const std::string firstText = readText(first), againText = readText(again);
  for (int pass = 1; pass <= passes; ++pass) {
    game.play(pass == 1 ? firstText : againText);
    std::printf("%d %.3f\n", pass, residentMb());
    std::fflush(stdout);
    printHeapDetail(pass, *game.stage);
  }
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
  if (a.size() < 4) fail("draw-list sprites COUNT FILE | screen SCENE SCRIPT visible|all FILE");
  stage::DrawList list;
  if (a[1] == "sprites") {
    const std::string& file = a[3];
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
  if (a[1] != "screen" || a.size() < 6) fail("draw-list screen SCENE SCRIPT visible|all FILE");
  Screen screen("software", a[2], a[3]);
  screen.game->stage->setCullingHiddenQuads(a[4] == "visible");
  screen.game->stage->collectDrawList(list);
  writeDrawList(list, a[5]);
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
  else if (command == "gles-sprites")
    status = glesbench::sprites(number(1), number(2));
  else if (command == "game-frame")
    status = gameFrame(arg(1), arg(2), arg(3), number(4));
  else if (command == "scene-entry")
    status = sceneEntry(arg(1), arg(2));
  else if (command == "screen-frame")
    status = screenFrame(arg(1), arg(2), arg(3), arg(4), number(5));
  else if (command == "fill")
    status = fill(arg(1), arg(2), arg(3));
  else if (command == "reentry-decodes")
    status = reentryDecodes();
  else if (command == "window-rss")
    status = windowRss(number(1), arg(2), arg(3));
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
