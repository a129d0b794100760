// The SDL backend when SDL fails: a picture wider than the textures of SDL's GL ES renderer
// (under the offscreen video driver, on Mesa's EGL), and one whose surface SDL cannot lock
// (through the decoder's seam), draw nothing and are reported once; SDL_image starting fewer
// format libraries than the renderer asks for (through the renderer's seam) is reported once,
// and the renderer draws on.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdl/sdl_image_decoder.h"
#include "sdl/sdl_offscreen_renderer.h"
#include "stage/draw_list.h"
#include "stage/texture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace stage::sdl {
namespace {

// What a renderer reported, a line a report.
struct Reports {
  std::vector<std::string> lines;
  void listenTo(SdlRenderer& renderer) {
    renderer.reporter().attach(
        [this](LogLevel, const std::string& text) { lines.push_back(text); });
  }
};

std::shared_ptr<const Texture> packPicture(const std::string& name) {
  const std::string path = std::string(STAGE_ASSET_ROOT) + "/" + name;
  const auto size = SdlImageDecoder().size(path);
  EXPECT_TRUE(size) << path;
  return std::make_shared<Texture>(name, path, size.value_or(Size{}));
}

DrawList onePicture(const std::shared_ptr<const Texture>& picture) {
  DrawList list;
  list.addTextured(picture, {{0, 0}, picture->size()}, Affine::translation(100, 100), {});
  return list;
}

// Draws `picture` a few frames and checks that nothing of it was drawn and that `reports` holds
// the one line "renderer: cannot use picture PATH: <why>".
void expectNotDrawnAndReportedOnce(SdlRenderer& renderer, const Reports& reports,
                                   const std::shared_ptr<const Texture>& picture,
                                   const std::string& why) {
  for (int frame = 0; frame < 3; ++frame) {
    renderer.renderFrame(onePicture(picture));
    EXPECT_EQ(renderer.stats().skipped, 1u) << "frame " << frame;
    EXPECT_EQ(renderer.stats().copies + renderer.stats().geometry, 0u) << "frame " << frame;
  }
  EXPECT_EQ(reports.lines, std::vector<std::string>{"renderer: cannot use picture " +
                                                    picture->path() + ": " + why});
}

// Mesa's EGL and its driver keep allocations for the life of the process, and SDL unloads them
// when its video quits, so that LeakSanitizer can no longer name their module to suppress it:
// while a GL window lives, the allocations of its thread are left out of the leak check.
class DisplayLibraryAllocations {
 public:
#if defined(__SANITIZE_ADDRESS__)
  DisplayLibraryAllocations() { __lsan_disable(); }
  ~DisplayLibraryAllocations() { __lsan_enable(); }
#endif
};

// A hidden window of the offscreen video driver with SDL's GL ES 2 renderer; null, with `error`
// set, where SDL cannot make one.
class GlWindow {
 public:
  static std::unique_ptr<GlWindow> open(std::string& error) {
    std::unique_ptr<GlWindow> gl(new GlWindow);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    gl->videoStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    gl->window_ = SDL_CreateWindow("faults", 0, 0, 960, 640, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (gl->window_) gl->renderer_ = SDL_CreateRenderer(gl->window_, -1, 0);
    SDL_RendererInfo info{};
    if (!gl->renderer_ || SDL_GetRendererInfo(gl->renderer_, &info) != 0 ||
        std::string(info.name) != "opengles2") {
      error = std::string("no GL ES renderer: ") + SDL_GetError();
      return nullptr;
    }
    gl->maxTextureWidth_ = info.max_texture_width;
    return gl;
  }
  ~GlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
  SDL_Renderer* renderer() const { return renderer_; }
  int maxTextureWidth() const { return maxTextureWidth_; }

 private:
  GlWindow() = default;
  DisplayLibraryAllocations leakCheckOff_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int maxTextureWidth_ = 0;
};

// Pictures of one row of grey pixels, as wide as their file names say ("16385.png").
class RowDecoder : public ImageDecoder {
 public:
  std::optional<Size> size(const std::string& path) override {
    return Size{static_cast<float>(widthOf(path)), 1};
  }
  std::optional<Image> decode(const std::string& path) override {
    const int width = widthOf(path);
    const float w = static_cast<float>(width);
    return Image{width, 1, std::vector<std::uint8_t>(std::size_t(width) * 4, 128), true,
                 Rect{{0, 0}, {w, 1}}};
  }

 private:
  static int widthOf(const std::string& path) { return std::stoi(path); }
};

std::shared_ptr<const Texture> rowPicture(int width) {
  const std::string name = std::to_string(width) + ".png";
  return std::make_shared<Texture>(name, name, Size{static_cast<float>(width), 1});
}

TEST(SdlBackendFaults, APictureWiderThanTheRenderersTexturesDrawsNothingAndIsReportedOnce) {
  std::string error;
  const auto gl = GlWindow::open(error);
  if (!gl) GTEST_SKIP() << error;
  RowDecoder decoder;
  SdlRenderer::Options options;
  options.decoder = &decoder;
  options.decodeWorkers = 0;
  options.fillsUniformPictures = false;
  SdlRenderer renderer(gl->renderer(), options);
  Reports reports;
  reports.listenTo(renderer);
  const int widest = gl->maxTextureWidth();
  ASSERT_GT(widest, 0);
  renderer.renderFrame(onePicture(rowPicture(widest)));
  EXPECT_EQ(renderer.stats().copies, 1u) << "the widest texture is drawn";
  EXPECT_TRUE(reports.lines.empty());
  expectNotDrawnAndReportedOnce(
      renderer, reports, rowPicture(widest + 1),
      "Texture dimensions are limited to " + std::to_string(widest) + "x" + std::to_string(widest));
}

int lockThatFails(SDL_Surface*) { return SDL_SetError("the surface cannot be locked"); }

TEST(SdlBackendFaults, APictureWhoseSurfaceCannotBeLockedDrawsNothingAndIsReportedOnce) {
  // The pack's pictures go through SDL_image (not libdeflate) to reach the lock.
  SdlImageDecoder decoder(SdlImageDecoder::Png::sdlImage, lockThatFails);
  auto options = OffscreenRenderer::defaultOptions();
  options.decoder = &decoder;
  std::string error;
  auto renderer = OffscreenRenderer::create(960, 640, error, options);
  ASSERT_TRUE(renderer) << error;
  Reports reports;
  reports.listenTo(renderer->renderer());
  expectNotDrawnAndReportedOnce(renderer->renderer(), reports, packPicture("grownups/cross.png"),
                                "the surface cannot be locked");
}

// The flags of the libraries the stand-in for IMG_Init starts, of those asked for.
int startedFormats = 0;
int startFormats(int flags) { return flags & startedFormats; }

struct StartCase {
  const char* what;
  int started;
  std::size_t reports;
};

TEST(SdlBackendFaults, FewerImageLibrariesThanAskedForAreReportedOnceAndPicturesStillDraw) {
  const StartCase cases[] = {
      {"both libraries", IMG_INIT_PNG | IMG_INIT_JPG, 0},
      {"PNG only", IMG_INIT_PNG, 1},
      {"JPEG only", IMG_INIT_JPG, 1},
      {"none", 0, 1},
  };
  const auto picture = packPicture("grownups/cross.png");
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    startedFormats = c.started;
    auto options = OffscreenRenderer::defaultOptions();
    options.decodeWorkers = 1;  // the formats are started for the workers
    options.initImage = startFormats;
    std::string error;
    auto renderer = OffscreenRenderer::create(960, 640, error, options);
    ASSERT_TRUE(renderer) << error;
    Reports reports;
    reports.listenTo(renderer->renderer());
    for (int frame = 0; frame < 3; ++frame) {
      renderer->renderer().prepare(onePicture(picture));
      renderer->renderFrame(onePicture(picture));
      EXPECT_EQ(renderer->renderer().stats().copies, 1u) << "frame " << frame;
    }
    ASSERT_EQ(reports.lines.size(), c.reports);
    if (c.reports > 0) {
      EXPECT_EQ(reports.lines[0].rfind("renderer: SDL_image cannot load its PNG and JPEG "
                                       "libraries",
                                       0),
                0u)
          << reports.lines[0];
    }
  }
}

}  // namespace
}  // namespace stage::sdl
