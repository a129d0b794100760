// SdlWindow: the window, its renderer and the translation of its events.

#include "sdl/sdl_window.h"

namespace stage::sdl {

namespace {

// SDL falls back to a driver that shows nothing when no display can be reached; a window there
// would run in real time where nobody sees it. Asked for by name (SDL_VIDEODRIVER), it is taken.
bool isInvisibleDriver(const char* driver) {
  // A variable that is set but empty counts as not asked for.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver == nullptr || (asked != nullptr && *asked != '\0')) return false;
  const std::string name = driver;
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           std::string& error) {
  // Each failure below reads SDL_GetError first, as cleanup calls may replace it, then undoes the
  // earlier steps so that no subsystem count or window is left behind.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start video: ") + SDL_GetError();
    return nullptr;
  }
  // The driver is known only once video has started, so this cannot come before the init.
  if (isInvisibleDriver(SDL_GetCurrentVideoDriver())) {
    error = std::string("no display could be opened (SDL fell back to its \"") +
            SDL_GetCurrentVideoDriver() + "\" video driver)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = std::string("cannot make a renderer: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
}

SdlWindow::~SdlWindow() {
  // The renderer draws to the window and goes first; the subsystem, which counts its starts, is
  // released last.
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlWindow::rendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
  return info.name;
}

Vec2 SdlWindow::toDesign(int x, int y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // Without a size there is nothing to scale by, and the divisions below would be by zero.
  if (w <= 0 || h <= 0) return {};
  // In a 1920 x 1280 window showing 960 x 640, the point (480, 320) gives x = 480 * 960 / 1920 =
  // 240 and y = 640 - 320 * 640 / 1280 = 480; y is flipped because the design origin is at the
  // bottom.
  return {static_cast<float>(x) * design_.width / static_cast<float>(w),
          design_.height - static_cast<float>(y) * design_.height / static_cast<float>(h)};
}

void SdlWindow::pumpEvents(const Handlers& handlers, int waitMs) {
  SDL_Event e;
  if (waitMs > 0) {
    // The wait takes the event off the queue, so it is handled here before the loop drains the
    // rest; a timeout means nothing is pending.
    if (!SDL_WaitEventTimeout(&e, waitMs)) return;
    handle(e, handlers);
  }
  while (SDL_PollEvent(&e)) handle(e, handlers);
}

void SdlWindow::handle(const SDL_Event& e, const Handlers& h) {
  switch (e.type) {
    case SDL_QUIT:
      if (h.quit) h.quit();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
        fingerDown_ = true;
        lastFinger_ = toDesign(e.button.x, e.button.y);
        if (h.touch) h.touch(TouchPhase::began, 0, lastFinger_);
      }
      break;
    case SDL_MOUSEMOTION:
      // Motion without a held button is no touch, so hovering reports nothing.
      if (fingerDown_) {
        lastFinger_ = toDesign(e.motion.x, e.motion.y);
        if (h.touch) h.touch(TouchPhase::moved, 0, lastFinger_);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      // After cancelFinger the flag is already clear, so the late button release does not add an
      // ended to a touch that was cancelled.
      if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
        fingerDown_ = false;
        lastFinger_ = toDesign(e.button.x, e.button.y);
        if (h.touch) h.touch(TouchPhase::ended, 0, lastFinger_);
      }
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && h.key) h.key(keyCodeFor(e.key.keysym.sym), true);
      break;
    case SDL_KEYUP:
      if (h.key) h.key(keyCodeFor(e.key.keysym.sym), false);
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(e.window, h);
      break;
    default:
      break;
  }
}

void SdlWindow::handleWindowEvent(const SDL_WindowEvent& e, const Handlers& h) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      cancelFinger(h);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!minimized_) {
        // The touch is cancelled before background is called, so a handler never goes to the
        // background with a finger still down.
        cancelFinger(h);
        minimized_ = true;
        if (h.background) h.background();
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // One restore can send several of these events; the flag lets only the first after a
      // minimise call foreground.
      if (minimized_) {
        minimized_ = false;
        if (h.foreground) h.foreground();
      }
      break;
    default:
      break;
  }
}

void SdlWindow::cancelFinger(const Handlers& h) {
  if (!fingerDown_) return;
  fingerDown_ = false;
  // Window events carry no mouse position, so the last one seen is reported.
  if (h.touch) h.touch(TouchPhase::cancelled, 0, lastFinger_);
}

KeyCode keyCodeFor(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::back;
    case SDLK_BACKSPACE:
      return KeyCode::backspace;
    default:
      return static_cast<KeyCode>(key);
  }
}

}  // namespace stage::sdl
