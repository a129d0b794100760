#pragma once
// The desktop window and its input:
//   - a resizable window (960 x 640 at first) with an accelerated renderer, or the software
//     one where there is none, or an OpenGL ES 2 context for the GL ES renderer; design
//     space stretched to it with exact fit;
//   - the mouse is finger 0 (left button down = began, motion while held = moved, up = ended;
//     losing focus or minimising while held = cancelled);
//   - keys: Escape (and the AC back key) -> back (6), Backspace -> backspace (7), any other key
//     -> its SDL key code; presses without auto-repeat, and releases;
//   - minimising -> background, restoring -> foreground; closing -> quit;
//   - F11 and Alt+Enter switch between the window and full screen (the desktop's resolution,
//     exact fit as in the window); these keys are the window's and never reach the game;
//   - the window's icon from a picture file.
// Leaves out: multi-touch, text input, the accelerometer, high-DPI scaling of input.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "stage/geometry.h"
#include "stage/touch.h"

namespace stage::sdl {

class SdlWindow {
 public:
  struct Handlers {
    std::function<void(TouchPhase, int id, Vec2 design)> touch;
    std::function<void(KeyCode, bool pressed)> key;
    std::function<void()> background;
    std::function<void()> foreground;
    std::function<void()> quit;
  };

  // What draws into the window: an SDL_Renderer, or an OpenGL ES 2 context made current on
  // the calling thread for a renderer of its own (renderer() is null then; swapBuffers shows
  // a frame).
  enum class Graphics { sdlRenderer, glesContext };
  // Null, with `error` set, when there is no display or SDL cannot open a window.
  static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                         std::string& error,
                                         Graphics graphics = Graphics::sdlRenderer);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  std::string rendererName() const;
  // The GL ES context's drawable in pixels, and showing what was drawn into it.
  void drawableSize(int& width, int& height) const;
  void swapBuffers();

  // Handles every pending event; waits up to `waitMs` for the first one (0: no waiting).
  void pumpEvents(const Handlers& handlers, int waitMs = 0);
  bool isMinimized() const { return minimized_; }
  // Full screen at the desktop's resolution, or back to the window it was.
  void setFullScreen(bool on);
  bool isFullScreen() const;
  // The window's icon from a PNG; false, with `error` set, when it cannot be read.
  bool setIcon(const std::string& path, std::string& error);
  // Design area the window shows (960 x 640 unless set).
  void setDesignSize(Size design) { design_ = design; }
  // A window point (origin top left) in design points (origin bottom left), exact fit.
  Vec2 toDesign(int x, int y) const;

 private:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_GLContext context = nullptr)
      : window_(window), renderer_(renderer), context_(context) {}
  static std::unique_ptr<SdlWindow> withGlesContext(SDL_Window* window, std::string& error);
  void handle(const SDL_Event& e, const Handlers& h);
  void handleWindowEvent(const SDL_WindowEvent& e, const Handlers& h);
  void cancelFinger(const Handlers& h);
  // True for a key press or release that the window takes for itself (full screen).
  bool takeWindowKey(const SDL_KeyboardEvent& e);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_GLContext context_;
  Size design_{960, 640};
  bool minimized_ = false;
  bool fingerDown_ = false;
  Vec2 lastFinger_;
  int windowedWidth_ = 0, windowedHeight_ = 0;  // the size before full screen
  SDL_Keycode heldWindowKey_ = SDLK_UNKNOWN;    // pressed for full screen: its release is ours too
};

// The key code a desktop key stands for.
KeyCode keyCodeFor(SDL_Keycode key);

}  // namespace stage::sdl
