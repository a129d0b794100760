// SdlWindow: the window, its renderer and the translation of its events.

#include "sdl/sdl_window.h"

#include <SDL_image.h>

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

bool isFullScreenKey(const SDL_Keysym& key) {
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           std::string& error, Graphics graphics) {
  const bool gles = graphics == Graphics::glesContext;
  // OpenGL ES through EGL on X11 as well, as on a phone.
  if (gles) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start video: ") + SDL_GetError();
    return nullptr;
  }
  if (isInvisibleDriver(SDL_GetCurrentVideoDriver())) {
    error = std::string("no display could be opened (SDL fell back to its \"") +
            SDL_GetCurrentVideoDriver() + "\" video driver)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (gles) {  // read when the window is made: after the video subsystem started
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE,
                               SDL_GL_ALPHA_SIZE, SDL_GL_STENCIL_SIZE}) {
      SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  }
  SDL_Window* window = SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (gles ? SDL_WINDOW_OPENGL : 0));
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (gles) return withGlesContext(window, error);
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

// An OpenGL ES 2 context with the phone's surface attributes (8 bits a channel, 24 of depth,
// 8 of stencil), current on this thread, swapping with the display's refresh.
std::unique_ptr<SdlWindow> SdlWindow::withGlesContext(SDL_Window* window, std::string& error) {
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("cannot make an OpenGL ES 2 context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_SetSwapInterval(1);
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, nullptr, context));
}

void SdlWindow::drawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void SdlWindow::swapBuffers() { SDL_GL_SwapWindow(window_); }

// The video subsystem stays up until the process ends: quitting it unloads the display
// libraries SDL loaded (X11, GL), whose one-time allocations a leak checker would then report
// without the library names its suppressions give (tests/lsan-display.supp). SDL counts
// SDL_InitSubSystem calls, so a later window finds it running.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

std::string SdlWindow::rendererName() const {
  if (context_) return "opengles2 context";
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
  return info.name;
}

// Without a window manager X11 leaves the window at the screen's size when full screen ends,
// so the size it had before is given back by hand.
void SdlWindow::setFullScreen(bool on) {
  if (on == isFullScreen()) return;
  if (on) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!on && windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

bool SdlWindow::isFullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlWindow::setIcon(const std::string& path, std::string& error) {
  SDL_Surface* icon = IMG_Load(path.c_str());
  if (!icon) {
    error = std::string("cannot read the icon ") + path + ": " + IMG_GetError();
    return false;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

bool SdlWindow::takeWindowKey(const SDL_KeyboardEvent& e) {
  if (e.type == SDL_KEYUP) {
    if (e.keysym.sym != heldWindowKey_) return false;
    heldWindowKey_ = SDLK_UNKNOWN;
    return true;
  }
  if (!isFullScreenKey(e.keysym)) return false;
  heldWindowKey_ = e.keysym.sym;
  if (!e.repeat) setFullScreen(!isFullScreen());
  return true;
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
      if (fingerDown_) {
        lastFinger_ = toDesign(e.motion.x, e.motion.y);
        if (h.touch) h.touch(TouchPhase::moved, 0, lastFinger_);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
        fingerDown_ = false;
        lastFinger_ = toDesign(e.button.x, e.button.y);
        if (h.touch) h.touch(TouchPhase::ended, 0, lastFinger_);
      }
      break;
    case SDL_KEYDOWN:
      if (takeWindowKey(e.key)) break;
      if (!e.key.repeat && h.key) h.key(keyCodeFor(e.key.keysym.sym), true);
      break;
    case SDL_KEYUP:
      if (takeWindowKey(e.key)) break;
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
