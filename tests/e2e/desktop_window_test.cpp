// The desktop window on an X display of its own (Xvfb and a window manager): F11 and Alt+Enter
// to full screen and back with the design area still stretched exactly over the window (touch
// points, the pixels the X server shows, a capture in full screen), the keys kept from the game,
// and the icon the window shows; and the program in a window, where a banner tap opens the
// store link through the desktop opener (a stand-in xdg-open on PATH).

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "desktop_url_opener.h"
#include "e2e/picture.h"
#include "sdl/sdl_renderer.h"
#include "sdl/sdl_window.h"
#include "support/temp_dir.h"
#include "support/virtual_display.h"

// X11 after everything else: its macros (None, Bool, Status) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using stage::sdl::SdlWindow;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

// True once a window manager has announced itself on the display (within a few seconds).
bool windowManagerRuns();

// A display and a window manager of its own for a suite (full screen is the window manager's
// to grant, as on a desktop).
class VirtualDesktop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display = std::make_unique<stagetest::VirtualDisplay>(kScreenWidth, kScreenHeight);
    if (display->ok() && display->start({"openbox", "--sm-disable"})) managed = windowManagerRuns();
    unsetenv("SDL_VIDEODRIVER");
  }
  static void TearDownTestSuite() { display.reset(); }
  void SetUp() override {
    ASSERT_TRUE(display->ok()) << "Xvfb could not be started";
    ASSERT_TRUE(managed) << "openbox did not start on the display";
  }

  static inline std::unique_ptr<stagetest::VirtualDisplay> display;
  static inline bool managed = false;
};

// The program's window on its own, one for the suite (as a window run has one), open until the
// process ends.
class DesktopWindow : public VirtualDesktop {
 protected:
  static void SetUpTestSuite() {
    VirtualDesktop::SetUpTestSuite();
    if (managed) window = SdlWindow::open("Stable Style", 960, 640, openError).release();
  }
  void SetUp() override {
    VirtualDesktop::SetUp();
    ASSERT_TRUE(window) << openError;
    handlers.key = [this](stage::KeyCode key, bool pressed) {
      keys.push_back({static_cast<int>(key), pressed});
    };
  }

  // Sends a key press and release through SDL's queue, as the keyboard would.
  void press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.windowID = SDL_GetWindowID(window->window());
      e.key.keysym.sym = key;
      e.key.keysym.mod = mod;
      SDL_PushEvent(&e);
    }
    window->pumpEvents(handlers);
  }

  // Pumps events until the window has this size (the X server answers asynchronously).
  bool settlesAt(int width, int height) {
    for (int i = 0; i < 200; ++i) {
      window->pumpEvents(handlers, 10);
      int w = 0, h = 0;
      SDL_GetWindowSize(window->window(), &w, &h);
      if (w == width && h == height) return true;
    }
    return false;
  }

  static inline SdlWindow* window = nullptr;
  static inline std::string openError;
  SdlWindow::Handlers handlers;
  std::vector<std::pair<int, bool>> keys;
};

// Draws a frame of four coloured quarters of the design area: red and green below, blue and
// white above.
void drawQuarters(stage::sdl::SdlRenderer& renderer) {
  stage::DrawList list;
  list.addSolid({{0, 0}, {480, 320}}, {255, 0, 0, 255});
  list.addSolid({{480, 0}, {480, 320}}, {0, 255, 0, 255});
  list.addSolid({{0, 320}, {480, 320}}, {0, 0, 255, 255});
  list.addSolid({{480, 320}, {480, 320}}, {255, 255, 255, 255});
  renderer.renderFrame(list);
}

struct WindowPixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // rows from the top, 0xRRGGBB
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// What the X server shows of the window: the pixels a person sees.
WindowPixels shownPixels(SDL_Window* window);

// The four quarters fill the window exactly: the corners and the pixels beside the middle
// lines have their quarter's colour, so a border, a shifted or a partial fit shows.
void expectQuartersFill(const WindowPixels& shown) {
  const int w = shown.width, h = shown.height;
  struct Probe {
    int x, y;
    std::uint32_t rgb;
  };
  for (const Probe& p : {Probe{0, 0, 0x0000ff}, Probe{w / 2 - 2, h / 2 - 2, 0x0000ff},
                         Probe{w - 1, 0, 0xffffff}, Probe{w / 2 + 2, h / 2 - 2, 0xffffff},
                         Probe{0, h - 1, 0xff0000}, Probe{w / 2 - 2, h / 2 + 2, 0xff0000},
                         Probe{w - 1, h - 1, 0x00ff00}, Probe{w / 2 + 2, h / 2 + 2, 0x00ff00}}) {
    EXPECT_EQ(shown.at(p.x, p.y), p.rgb)
        << "at " << p.x << ", " << p.y << " of " << w << " x " << h;
  }
}

TEST_F(DesktopWindow, FullScreenAndBackKeepTheExactFit) {
  stage::sdl::SdlRenderer renderer(window->renderer(), stage::sdl::SdlRenderer::Options{});
  stagetest::TempDir shots;
  auto drawAndLook = [&] {
    drawQuarters(renderer);
    return shownPixels(window->window());
  };
  const WindowPixels first = drawAndLook();
  EXPECT_EQ(first.width, 960);
  EXPECT_EQ(first.height, 640);
  expectQuartersFill(first);
  struct Toggle {
    const char* what;
    SDL_Keycode key;
    Uint16 mod;
  };
  for (const Toggle& t :
       {Toggle{"F11", SDLK_F11, KMOD_NONE}, Toggle{"Alt+Enter", SDLK_RETURN, KMOD_LALT}}) {
    SCOPED_TRACE(t.what);
    press(t.key, t.mod);
    EXPECT_TRUE(window->isFullScreen());
    ASSERT_TRUE(settlesAt(kScreenWidth, kScreenHeight));
    const stage::Vec2 bottomRight = window->toDesign(kScreenWidth, kScreenHeight);
    EXPECT_FLOAT_EQ(bottomRight.x, 960);
    EXPECT_FLOAT_EQ(bottomRight.y, 0);
    const stage::Vec2 middle = window->toDesign(kScreenWidth / 2, kScreenHeight / 2);
    EXPECT_FLOAT_EQ(middle.x, 480);
    EXPECT_FLOAT_EQ(middle.y, 320);
    const WindowPixels full = drawAndLook();
    EXPECT_EQ(full.width, kScreenWidth);
    EXPECT_EQ(full.height, kScreenHeight);
    expectQuartersFill(full);
    // A capture in full screen (the make-up's snapshot) is the design area, whole.
    renderer.keepNextFrame();
    drawQuarters(renderer);
    const std::string capture = shots.file("full-screen-capture.png");
    ASSERT_TRUE(renderer.writeLastFrame(capture));
    const stagetest::Picture picture(capture);
    ASSERT_NE(picture.s, nullptr);
    EXPECT_EQ(picture.at(2, 2), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(picture.at(957, 2), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(picture.at(2, 637), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(picture.at(957, 637), (std::array<int, 3>{0, 255, 0}));

    press(t.key, t.mod);
    EXPECT_FALSE(window->isFullScreen());
    ASSERT_TRUE(settlesAt(960, 640));
    const stage::Vec2 back = window->toDesign(480, 320);
    EXPECT_FLOAT_EQ(back.x, 480);
    EXPECT_FLOAT_EQ(back.y, 320);
    expectQuartersFill(drawAndLook());
  }
  EXPECT_TRUE(keys.empty()) << "the full-screen keys are the window's, not the game's";
  press(SDLK_RETURN);  // Enter alone is the game's
  EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{13, true}, {13, false}}));
}

// The icon as the window manager reads it: _NET_WM_ICON holds width, height, then ARGB pixels.
std::vector<unsigned long> iconProperty(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  Display* x = info.info.x11.display;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom icon = XInternAtom(x, "_NET_WM_ICON", False);
  if (XGetWindowProperty(x, info.info.x11.window, icon, 0, 1 << 20, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) != Success ||
      data == nullptr) {
    return {};
  }
  const auto* values = reinterpret_cast<unsigned long*>(data);
  std::vector<unsigned long> out(values, values + count);
  XFree(data);
  return out;
}

TEST_F(DesktopWindow, TheWindowShowsTheGamesIconAndTitle) {
  std::string error;
  ASSERT_TRUE(window->setIcon(STAGE_ASSET_ROOT "/desktop/stablestyle.png", error)) << error;
  const std::vector<unsigned long> icon = iconProperty(window->window());
  ASSERT_GE(icon.size(), 2u);
  EXPECT_EQ(icon[0], 256u);
  EXPECT_EQ(icon[1], 256u);
  ASSERT_EQ(icon.size(), 2u + 256 * 256);
  const unsigned long centre = icon[2 + 128 * 256 + 128];
  EXPECT_EQ(centre >> 24 & 0xff, 0xffu) << "the pony's face is opaque";
  EXPECT_EQ(icon[2] >> 24 & 0xff, 0u) << "the rounded corner is clear";
  EXPECT_STREQ(SDL_GetWindowTitle(window->window()), "Stable Style");

  EXPECT_FALSE(window->setIcon(STAGE_ASSET_ROOT "/desktop/none.png", error));
  EXPECT_NE(error.find("desktop/none.png"), std::string::npos) << error;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The program in a window: the banner, given a store link and a ready picture, is tapped; the
// desktop opener (a stand-in that writes down what it is given) gets the store's web page, and
// the trace keeps the link as the game gave it.
using DesktopProgram = VirtualDesktop;

TEST_F(DesktopProgram, ABannerTapInAWindowOpensTheStorePageThroughTheDesktopOpener) {
  stagetest::TempDir dir;
  const std::string opened = dir.file("opened.txt");
  stagetest::writeFile(dir.file("bin/xdg-open"),
                       "#!/bin/sh\nprintf '%s\\n' \"$*\" >> " + quoted(opened) + "\n");
  std::filesystem::permissions(dir.file("bin/xdg-open"), std::filesystem::perms::owner_all);
  stagetest::writeFile(dir.file("tap.script"),
                       "store BiggBannerlinkget0 string market://details?id=com.example.puppyspa\n"
                       "wait 2.5                          # the ad-loading overlay has gone\n"
                       "store downloadBigBanner bool true  # the banner picture is ready\n"
                       "tap @cross\nwait 2.2\n"
                       "tap @nextButton                   # a new banner, with its picture\n"
                       "wait 3\ntap @white\nwait 0.5\n");
  const std::string command =
      "PATH=" + quoted(dir.file("bin")) + ":\"$PATH\" " + quoted(STABLESTYLE_BINARY) +
      " --scene promotion-demo --promotion-base http://127.0.0.1:9 --seed 3 --assets " +
      quoted(STAGE_ASSET_ROOT) + " --data " + quoted(dir.file("data")) + " --script " +
      quoted(dir.file("tap.script")) + " --trace " + quoted(dir.file("trace.jsonl")) + " 2>" +
      quoted(dir.file("stderr.txt"));
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
      << stagetest::readFile(dir.file("stderr.txt"));
  const std::string trace = stagetest::readFile(dir.file("trace.jsonl"));
  EXPECT_EQ(trace.find("running headless"), std::string::npos) << "a window run";
  EXPECT_NE(trace.find(R"("ev":"url","url":"market://details?id=com.example.puppyspa")"),
            std::string::npos);
  // The opener runs detached: wait for what it wrote.
  std::string got;
  for (int i = 0; i < 100 && got.empty(); ++i) {
    got = stagetest::readFile(opened);
    if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(got, "https://play.google.com/store/apps/details?id=com.example.puppyspa\n");
  EXPECT_NE(
      stagetest::readFile(dir.file("stderr.txt"))
          .find("open url: https://play.google.com/store/apps/details?id=com.example.puppyspa"),
      std::string::npos);
}

// Maps a small probe window until the window manager maps it (a manager that has announced
// itself may still be starting, and a map request it misses then is never answered).
bool probeIsMapped(Display* x) {
  const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 16, 16, 0, 0, 0);
  XSelectInput(x, probe, StructureNotifyMask);
  bool mapped = false;
  for (int attempt = 0; attempt < 20 && !mapped; ++attempt) {
    XMapWindow(x, probe);
    XFlush(x);
    for (int i = 0; i < 25 && !mapped; ++i) {
      XEvent e;
      mapped = XCheckTypedWindowEvent(x, probe, MapNotify, &e);
      if (!mapped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!mapped) XUnmapWindow(x, probe);
  }
  XDestroyWindow(x, probe);
  XSync(x, False);
  return mapped;
}

bool windowManagerRuns() {
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) return false;
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  bool found = false;
  for (int i = 0; i < 100 && !found; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
      found = count == 1;
      XFree(data);
    }
    if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  found = found && probeIsMapped(x);
  XCloseDisplay(x);
  return found;
}

WindowPixels shownPixels(SDL_Window* window) {
  WindowPixels out;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return out;
  Display* x = info.info.x11.display;
  XSync(x, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x, info.info.x11.window, &attributes)) return out;
  XImage* image = XGetImage(x, info.info.x11.window, 0, 0, attributes.width, attributes.height,
                            AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  out.width = attributes.width;
  out.height = attributes.height;
  for (int y = 0; y < out.height; ++y) {
    for (int px = 0; px < out.width; ++px) {
      out.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, px, y) & 0xffffff));
    }
  }
  XDestroyImage(image);
  return out;
}

}  // namespace
