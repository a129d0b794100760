// The SDL renderer on an offscreen surface: where quads land (origin bottom left, exact fit),
// which way pictures face on each drawing path (plain, rotated or mirrored copies, skewed
// geometry), tint, alpha and additive blending, picture sub-rectangles, web-view panels,
// captures, and textures shared between renderers.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "sdl/sdl_offscreen_renderer.h"
#include "stage/draw_list.h"
#include "stage/texture.h"
#include "support/temp_dir.h"

namespace stage::sdl {
namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool near(Rgb a, Rgb b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

Rgb pixelOf(SDL_Surface* s, int x, int y) {
  SDL_LockSurface(s);
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * s->format->BytesPerPixel, sizeof value);
  SDL_UnlockSurface(s);
  Uint8 r, g, b;
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {r, g, b};
}

class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The one-coloured `white` is copied as a picture, so that the copy paths are the ones
    // tested; pictures drawn as fills have a test of their own.
    auto options = OffscreenRenderer::defaultOptions();
    options.fillsUniformPictures = false;
    renderer = OffscreenRenderer::create(960, 640, error, options);
    ASSERT_TRUE(renderer) << error;
    // Quadrants as seen in the picture: red top left, green top right, blue bottom left,
    // white bottom right.
    quadrants = picture("quadrants.png", 4, 4, [](int x, int y) {
      if (y < 2) return x < 2 ? kRed : kGreen;
      return x < 2 ? kBlue : kWhite;
    });
    white = picture("white.png", 2, 2, [](int, int) { return kWhite; });
  }

  std::shared_ptr<const Texture> picture(const std::string& name, int w, int h,
                                         const std::function<Rgb(int, int)>& colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Rgb c = colour(x, y);
        const Uint32 v = SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255);
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, &v, 4);
      }
    }
    const std::string path = dir.file(name);
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    return std::make_shared<Texture>(name, path, Size{float(w), float(h)});
  }

  // The pixel at design point (x, y) of a 960 x 640 frame.
  Rgb at(float x, float y) const { return pixelOf(renderer->surface(), int(x), int(640 - y)); }

  void draw(const DrawList& list) { renderer->renderFrame(list); }

  // The picture's quadrant centres after `world` maps its 200 x 200 rectangle.
  void expectQuadrants(const Affine& world, Rgb topLeft, Rgb topRight, Rgb bottomLeft,
                       Rgb bottomRight) {
    const Vec2 tl = world.apply({50, 150}), tr = world.apply({150, 150});
    const Vec2 bl = world.apply({50, 50}), br = world.apply({150, 50});
    EXPECT_EQ(at(tl.x, tl.y), topLeft);
    EXPECT_EQ(at(tr.x, tr.y), topRight);
    EXPECT_EQ(at(bl.x, bl.y), bottomLeft);
    EXPECT_EQ(at(br.x, br.y), bottomRight);
  }

  stagetest::TempDir dir;
  std::unique_ptr<OffscreenRenderer> renderer;
  std::shared_ptr<const Texture> quadrants, white;
};

TEST_F(SdlRendererTest, PicturesFaceTheRightWayOnEveryPath) {
  struct Case {
    const char* what;
    Affine world;
    Rgb tl, tr, bl, br;
    bool copied;  // a rectangle copy rather than geometry
  } cases[] = {
      {"upright", Affine::translation(100, 100), kRed, kGreen, kBlue, kWhite, true},
      {"mirrored in x", {-1, 0, 0, 1, 300, 100}, kRed, kGreen, kBlue, kWhite, true},
      {"mirrored in y", {1, 0, 0, -1, 100, 300}, kRed, kGreen, kBlue, kWhite, true},
      {"turned 90 clockwise", {0, -1, 1, 0, 100, 300}, kRed, kGreen, kBlue, kWhite, true},
      {"skewed", {1, 0, 0.5f, 1, 100, 100}, kRed, kGreen, kBlue, kWhite, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    list.addTextured(quadrants, {{0, 0}, {200, 200}}, c.world, {255, 255, 255, 255});
    draw(list);
    // The expected colours sit where the world mapping puts each quadrant's centre.
    expectQuadrants(c.world, c.tl, c.tr, c.bl, c.br);
    EXPECT_EQ(at(20, 20), kBlack);
    EXPECT_EQ(renderer->renderer().stats().copies, c.copied ? 1u : 0u);
    EXPECT_EQ(renderer->renderer().stats().geometry, c.copied ? 0u : 1u);
  }
}

TEST_F(SdlRendererTest, MirroringSwapsWhereQuadrantsLand) {
  // Independent of the mapping helper: a picture mirrored about x = 200 shows red on the right.
  DrawList list;
  list.addTextured(quadrants, {{0, 0}, {200, 200}}, {-1, 0, 0, 1, 300, 100}, {255, 255, 255, 255});
  draw(list);
  EXPECT_EQ(at(250, 250), kRed);
  EXPECT_EQ(at(150, 250), kGreen);
  EXPECT_EQ(at(250, 150), kBlue);
}

TEST_F(SdlRendererTest, TintAlphaAndBlendingAgreeOnBothPaths) {
  const Affine upright = Affine::translation(100, 100), skewed{1, 0, 0.25f, 1, 500, 100};
  for (const Affine& world : {upright, skewed}) {
    DrawList list;
    list.addTextured(white, {{0, 0}, {200, 200}}, world, {255, 0, 0, 128});
    draw(list);
    const Vec2 c = world.apply({100, 100});
    EXPECT_TRUE(near(at(c.x, c.y), {128, 0, 0})) << at(c.x, c.y);
  }
  // Additive quads add up; plain ones cover.
  DrawList list;
  list.addTextured(white, {{0, 0}, {200, 200}}, upright, {255, 0, 0, 255});
  list.addTextured(white, {{0, 0}, {200, 200}}, Affine::translation(200, 100), {0, 255, 0, 255});
  list.quads().back().additive = true;
  list.addTextured(white, {{0, 0}, {100, 100}}, Affine::translation(600, 300), {255, 0, 0, 255});
  list.addTextured(white, {{0, 0}, {100, 100}}, Affine::translation(650, 300), {0, 0, 255, 255});
  draw(list);
  EXPECT_EQ(at(250, 200), (Rgb{255, 255, 0}));
  EXPECT_EQ(at(150, 200), kRed);
  EXPECT_EQ(at(320, 200), kGreen);
  EXPECT_EQ(at(675, 350), kBlue);
}

TEST_F(SdlRendererTest, SolidQuadsAndTheFadeCover) {
  DrawList list;
  list.addTextured(white, {{0, 0}, {960, 640}}, Affine::identity(), {255, 255, 255, 255});
  list.addSolid({{0, 0}, {960, 640}}, {0, 0, 0, 128});
  list.addSolid({{10, 10}, {20, 20}}, {0, 0, 255, 255});
  draw(list);
  EXPECT_TRUE(near(at(480, 320), {127, 127, 127})) << at(480, 320);
  EXPECT_EQ(at(20, 20), kBlue);
  EXPECT_EQ(renderer->renderer().stats().fills, 2u);
}

// A picture of one colour stretched upright over an area is drawn as a fill of that colour:
// the same frame as copying it, within one level of rounding; turned, it is copied as before.
TEST_F(SdlRendererTest, APictureOfOneColourIsDrawnAsAFillThatLooksTheSame) {
  const auto dim = picture("dim.png", 3, 2, [](int, int) { return Rgb{40, 90, 160}; });
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  for (int i = 0; i < 4; ++i)
    static_cast<Uint32*>(s->pixels)[i] = SDL_MapRGBA(s->format, 0, 0, 0, 140);
  ASSERT_EQ(IMG_SavePNG(s, dir.file("shade.png").c_str()), 0);
  SDL_FreeSurface(s);
  const auto shade = std::make_shared<Texture>("shade.png", dir.file("shade.png"), Size{2, 2});
  DrawList list;
  list.addTextured(quadrants, {{0, 0}, {960, 640}}, Affine::identity(), {255, 255, 255, 255});
  list.addTextured(dim, {{0, 0}, {300, 200}}, Affine::translation(20, 30), {255, 255, 255, 255});
  list.addTextured(dim, {{0, 0}, {300, 200}}, Affine::translation(400, 30), {200, 100, 255, 128});
  list.addTextured(dim, {{0, 0}, {100, 100}}, {0.8f, -0.6f, 0.6f, 0.8f, 700, 300},
                   {255, 255, 255, 255});
  list.addTextured(dim, {{0, 0}, {100, 100}}, Affine::translation(600, 500), {255, 255, 255, 255});
  list.quads().back().additive = true;
  list.addTextured(shade, {{0, 0}, {960, 640}}, Affine::identity(), {255, 255, 255, 255});
  std::string error;
  auto options = OffscreenRenderer::defaultOptions();
  auto filled = OffscreenRenderer::create(960, 640, error, options);
  options.fillsUniformPictures = false;
  auto copied = OffscreenRenderer::create(960, 640, error, options);
  ASSERT_TRUE(filled && copied) << error;
  filled->renderFrame(list);
  copied->renderFrame(list);
  EXPECT_EQ(filled->renderer().stats().fills, 4u);
  EXPECT_EQ(filled->renderer().stats().copies, 2u) << "the quadrants and the turned one";
  int worst = 0;
  for (int y = 0; y < 640; y += 3) {
    for (int x = 0; x < 960; x += 3) {
      const Rgb a = pixelOf(filled->surface(), x, y), b = pixelOf(copied->surface(), x, y);
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      worst = std::max(worst, d);
    }
  }
  EXPECT_LE(worst, 1);
}

TEST_F(SdlRendererTest, RectanglesThatShareAnEdgeLeaveNoGap) {
  // Bands of a fractional height stacked up: solid in the left half, pictures in the right.
  DrawList list;
  const float band = 640.0f / 7;
  for (int i = 0; i < 7; ++i) {
    list.addSolid({{0, i * band}, {480, band}}, {0, 0, 255, 255});
    list.addTextured(white, {{0, 0}, {480, band}}, Affine::translation(480, i * band),
                     {255, 255, 255, 255});
  }
  draw(list);
  for (int y = 0; y < 640; ++y) {
    ASSERT_EQ(pixelOf(renderer->surface(), 100, y), kBlue) << "row " << y;
    ASSERT_EQ(pixelOf(renderer->surface(), 700, y), kWhite) << "row " << y;
  }
}

TEST_F(SdlRendererTest, SubRectanglesOfAPicture) {
  DrawList list;
  list.addTextured(quadrants, {{0, 0}, {100, 100}}, Affine::translation(100, 100),
                   {255, 255, 255, 255}, {{0.5f, 0}, {0.5f, 0.5f}});
  list.addTextured(quadrants, {{0, 0}, {100, 100}}, {1, 0, 0.3f, 1, 400, 100}, {255, 255, 255, 255},
                   {{0, 0.5f}, {0.5f, 0.5f}});
  draw(list);
  EXPECT_EQ(at(110, 110), kGreen);
  EXPECT_EQ(at(190, 190), kGreen);
  EXPECT_EQ(at(430, 150), kBlue);
}

TEST_F(SdlRendererTest, ExactFitStretchesTheDesignAreaToTheOutput) {
  std::string error;
  auto small = OffscreenRenderer::create(480, 200, error);
  ASSERT_TRUE(small) << error;
  DrawList list;
  list.addSolid({{0, 0}, {480, 320}}, {0, 255, 0, 255});  // the bottom-left quarter
  small->renderFrame(list);
  EXPECT_EQ(pixelOf(small->surface(), 10, 190), kGreen);
  EXPECT_EQ(pixelOf(small->surface(), 230, 110), kGreen);
  EXPECT_EQ(pixelOf(small->surface(), 250, 190), kBlack);
  EXPECT_EQ(pixelOf(small->surface(), 10, 90), kBlack);
}

TEST_F(SdlRendererTest, WebViewsShowAPanelWithTheAddress) {
  DrawList list;
  list.addWebView({{{100, 100}, {400, 200}}, "http://127.0.0.1/privacy-mobile.html"});
  draw(list);
  EXPECT_EQ(at(480, 120), kWhite);  // inside, below the text
  EXPECT_EQ(at(50, 50), kBlack);    // outside
  int dark = 0;                     // the address along the top
  for (int x = 100; x < 500; ++x) {
    for (int y = 270; y < 300; ++y) dark += at(float(x), float(y)).r < 100;
  }
  EXPECT_GT(dark, 200);
}

TEST_F(SdlRendererTest, TheStatisticsLineShowsInTheBottomLeftCorner) {
  DrawList list;
  list.setStatsText("FRAME 12  30 FPS");
  draw(list);
  int light = 0;
  for (int x = 0; x < 120; ++x) {
    for (int y = 1; y <= 14; ++y) light += at(float(x), float(y)).r > 200;
  }
  EXPECT_GT(light, 40) << "the text";
  EXPECT_EQ(at(480, 320), kBlack) << "nothing elsewhere";
  EXPECT_EQ(at(10, 100), kBlack);
}

TEST_F(SdlRendererTest, CapturesWriteTheLastFrameOrFail) {
  EXPECT_FALSE(renderer->writeLastFrame(dir.file("before.png"))) << "no frame drawn yet";
  DrawList list;
  list.addTextured(quadrants, {{0, 0}, {200, 200}}, Affine::translation(100, 100),
                   {255, 255, 255, 255});
  draw(list);
  EXPECT_FALSE(renderer->writeLastFrame("/nonexistent-dir/frame.png"));
  ASSERT_TRUE(renderer->writeLastFrame(dir.file("frame.png")));
  SDL_Surface* png = IMG_Load(dir.file("frame.png").c_str());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->w, 960);
  EXPECT_EQ(png->h, 640);
  EXPECT_EQ(pixelOf(png, 150, 640 - 250), kRed);
  EXPECT_EQ(pixelOf(png, 250, 640 - 150), kWhite);
  EXPECT_EQ(pixelOf(png, 10, 10), kBlack);
  SDL_FreeSurface(png);
}

// A capture shown right after it was taken is made from the frame kept at its writing, with
// the very pixels decoding its file gives (the frame has translucent and tinted pictures, the
// capture is drawn scaled and tinted); a file replaced since is decoded afresh. With and
// without decode workers (made as the game makes pictures, or at the first draw).
TEST_F(SdlRendererTest, ACaptureShownRightAfterItWasTakenIsTheFrameItsFileHolds) {
  DrawList scene;
  scene.addTextured(quadrants, {{0, 0}, {960, 640}}, Affine::identity(), {255, 255, 255, 255});
  scene.addTextured(white, {{0, 0}, {300, 200}}, Affine::translation(90, 70), {40, 200, 90, 130});
  const std::string path = dir.file("capture.png");
  auto shownAt = [](const std::shared_ptr<const Texture>& capture) {
    DrawList list;
    list.addTextured(capture, {{0, 0}, {960, 640}}, {0.5f, 0, 0, 0.5f, 200, 100},
                     {255, 230, 200, 255});
    return list;
  };
  for (const int workers : {0, 2}) {
    SCOPED_TRACE(std::to_string(workers) + " decode workers");
    std::string error;
    auto options = OffscreenRenderer::defaultOptions();
    options.decodeWorkers = workers;
    auto taker = OffscreenRenderer::create(960, 640, error, options);
    auto decoder = OffscreenRenderer::create(960, 640, error, options);
    ASSERT_TRUE(taker && decoder) << error;
    taker->renderFrame(scene);
    ASSERT_TRUE(taker->writeLastFrame(path));
    const auto kept = std::make_shared<Texture>("capture.png", path, Size{960, 640});
    const auto decoded = std::make_shared<Texture>("capture.png", path, Size{960, 640});
    taker->prepareTexture(*kept);
    taker->renderFrame(shownAt(kept));
    decoder->renderFrame(shownAt(decoded));
    EXPECT_EQ(taker->renderer().stats().prepared, 0u) << "not from a decode";
    SDL_Surface* a = taker->surface();
    SDL_Surface* b = decoder->surface();
    ASSERT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->pitch) * 640), 0);
    EXPECT_EQ(pixelOf(a, 10, 10), kBlack);

    taker->renderFrame(scene);
    ASSERT_TRUE(taker->writeLastFrame(path));
    SDL_Surface* clear = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(clear, (path + ".new").c_str()), 0);
    SDL_FreeSurface(clear);
    std::filesystem::rename(path + ".new", path);  // replaced: all black and clear
    const auto replaced = std::make_shared<Texture>("capture.png", path, Size{960, 640});
    taker->renderFrame(shownAt(replaced));
    EXPECT_EQ(pixelOf(taker->surface(), 400, 300), kBlack) << "the new file, not the kept frame";
  }
}

// A window's renderer cannot read its frame back after present: a frame asked for with
// keepNextFrame is read between drawing and presenting, so the capture is what was shown even
// when the buffer is gone afterwards; a frame not kept cannot be captured.
TEST_F(SdlRendererTest, AWindowCapturesTheFrameItPresentedWhenAskedToKeepIt) {
  SdlRenderer window(renderer->sdlRenderer(), SdlRenderer::Options{});
  auto frameWith = [&](Rgb colour) {
    DrawList list;
    list.addSolid({{0, 0}, {960, 640}}, {Uint8(colour.r), Uint8(colour.g), Uint8(colour.b), 255});
    return list;
  };
  auto presentedBufferGone = [&] { SDL_FillRect(renderer->surface(), nullptr, 0); };
  auto capturedColour = [&](const std::string& name) {
    EXPECT_TRUE(window.writeLastFrame(dir.file(name))) << name;
    SDL_Surface* png = IMG_Load(dir.file(name).c_str());
    EXPECT_TRUE(png) << name;
    if (!png) return kBlack;
    EXPECT_EQ(png->w, 960);
    EXPECT_EQ(png->h, 640);
    const Rgb c = pixelOf(png, 480, 320);
    SDL_FreeSurface(png);
    return c;
  };
  window.keepNextFrame();
  window.renderFrame(frameWith(kRed));
  presentedBufferGone();
  EXPECT_EQ(capturedColour("red.png"), kRed);

  window.renderFrame(frameWith(kGreen));  // not kept
  EXPECT_FALSE(window.writeLastFrame(dir.file("green.png")));

  window.keepNextFrame();
  window.renderFrame(frameWith(kBlue));
  presentedBufferGone();
  EXPECT_EQ(capturedColour("blue.png"), kBlue);
}

TEST_F(SdlRendererTest, TexturesOutliveAndMoveBetweenRenderers) {
  DrawList list;
  list.addTextured(quadrants, {{0, 0}, {200, 200}}, Affine::translation(100, 100),
                   {255, 255, 255, 255});
  draw(list);
  {
    std::string error;
    auto other = OffscreenRenderer::create(960, 640, error);
    ASSERT_TRUE(other) << error;
    other->renderFrame(list);  // the same picture, decoded again for this renderer
    EXPECT_EQ(pixelOf(other->surface(), 150, 640 - 250), kRed);
  }
  draw(list);  // and once more for the first one, after the other renderer is gone
  EXPECT_EQ(at(150, 250), kRed);
  renderer.reset();  // the picture outlives every renderer
  EXPECT_TRUE(quadrants->rendererData);
}

TEST_F(SdlRendererTest, UndecodablePicturesDrawNothingAndAreReportedOnce) {
  stagetest::writeFile(dir.file("broken.png"), "not a picture");
  auto broken = std::make_shared<Texture>("broken.png", dir.file("broken.png"), Size{10, 10});
  std::vector<std::string> reports;
  renderer->renderer().reporter().attach(
      [&](LogLevel, const std::string& text) { reports.push_back(text); });
  DrawList list;
  list.addTextured(broken, {{0, 0}, {100, 100}}, Affine::translation(10, 10), {255, 255, 255, 255});
  draw(list);
  draw(list);
  EXPECT_EQ(at(50, 50), kBlack);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("broken.png"), std::string::npos);
}

TEST_F(SdlRendererTest, SkewedQuadsOfOnePictureShareOneGeometryCall) {
  DrawList list;
  for (int i = 0; i < 50; ++i) {
    list.addTextured(white, {{0, 0}, {10, 10}}, {1, 0, 0.5f, 1, float(i * 15), 100},
                     {255, 255, 255, 255});
  }
  draw(list);
  EXPECT_EQ(renderer->renderer().stats().geometry, 1u);
  list.addTextured(quadrants, {{0, 0}, {10, 10}}, {1, 0, 0.5f, 1, 0, 300}, {255, 255, 255, 255});
  list.addTextured(white, {{0, 0}, {10, 10}}, {1, 0, 0.5f, 1, 0, 400}, {255, 255, 255, 255});
  draw(list);
  EXPECT_EQ(renderer->renderer().stats().geometry, 3u) << "a change of picture ends a batch";
}

// Quads far larger than the output or far off it (a node scaled or moved absurdly far) draw
// what falls on the output, and nothing else, without overflowing a pixel rectangle or turning
// a picture of their whole size.
TEST_F(SdlRendererTest, HugeAndFarOffQuadsDrawWhatFallsOnTheOutput) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Color4 opaque{255, 255, 255, 255};
  auto solid = [](Vec2 lo, Vec2 hi) {
    DrawQuad q;
    q.corners[0] = lo;
    q.corners[1] = {hi.x, lo.y};
    q.corners[2] = hi;
    q.corners[3] = {lo.x, hi.y};
    q.color = {255, 0, 0, 255};
    q.axisAligned = true;
    return q;
  };
  // A picture of side 2s centred on the design centre, turned by 30 degrees (or mirrored).
  auto centred = [](float s, bool mirrored) {
    const float c = 0.866f * s, n = 0.5f * s;
    const Affine turn = mirrored ? Affine{-s, 0, 0, s, 480, 320} : Affine{c, -n, n, c, 480, 320};
    return turn * Affine::translation(-1, -1);
  };
  struct Case {
    const char* what;
    std::function<void(DrawList&)> build;
    Rgb centre;
  } cases[] = {
      {"a solid rectangle 6e9 points wide",
       [&](DrawList& l) {
         l.add(solid({-3e9f, -3e9f}, {3e9f, 3e9f}));
       },
       kRed},
      {"a solid rectangle ending 1e29 points away",
       [&](DrawList& l) {
         l.add(solid({400, 300}, {1e29f, 1e29f}));
       },
       kRed},
      {"a picture 20000 points wide, turned",
       [&](DrawList& l) {
         l.addTextured(white, {{0, 0}, {2, 2}}, centred(1e4f, false), opaque);
       },
       kWhite},
      {"a picture 20000 points wide, mirrored",
       [&](DrawList& l) {
         l.addTextured(white, {{0, 0}, {2, 2}}, centred(1e4f, true), opaque);
       },
       kWhite},
      {"a picture 200000 points wide, turned",
       [&](DrawList& l) {
         l.addTextured(white, {{0, 0}, {2, 2}}, centred(1e5f, false), opaque);
       },
       kWhite},
      {"a picture 1e29 points away",
       [&](DrawList& l) {
         l.addTextured(white, {{0, 0}, {2, 2}}, Affine::translation(1e29f, 1e29f), opaque);
       },
       kBlack},
      {"corners that are not numbers",
       [&](DrawList& l) {
         l.add(solid({nan, 0}, {960, inf}));
         l.addTextured(white, {{0, 0}, {2, 2}}, {inf, 0, 0, nan, 0, 0}, opaque);
       },
       kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    c.build(list);
    draw(list);
    EXPECT_EQ(at(480, 320), c.centre);
  }
}

// A picture without translucent pixels copied without blending shows exactly the pixels the
// blended copy shows, on every path and with either filtering; pictures that are translucent,
// tinted or drawn translucent stay blended.
TEST_F(SdlRendererTest, OpaquePicturesLookTheSameBlendedOrNot) {
  // Saved without an alpha channel, and with one that is 255 everywhere but one pixel.
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 24, SDL_PIXELFORMAT_RGB24);
  for (int i = 0; i < rgb->pitch * rgb->h; ++i) static_cast<Uint8*>(rgb->pixels)[i] = Uint8(i * 37);
  ASSERT_EQ(IMG_SavePNG(rgb, dir.file("rgb.png").c_str()), 0);
  SDL_FreeSurface(rgb);
  const auto noAlpha = std::make_shared<Texture>("rgb.png", dir.file("rgb.png"), Size{7, 5});
  const auto holed = picture("holed.png", 3, 3, [](int x, int y) {
    return Rgb{x * 100, y * 100, 50};
  });
  {
    SDL_Surface* s = IMG_Load(dir.file("holed.png").c_str());
    ASSERT_TRUE(s);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    static_cast<Uint8*>(rgba->pixels)[3] = 100;  // the top left pixel is translucent
    ASSERT_EQ(IMG_SavePNG(rgba, dir.file("holed.png").c_str()), 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
  }
  const Color4 plain{255, 255, 255, 255};
  DrawList list;
  list.addSolid({{0, 0}, {960, 640}}, {30, 120, 200, 255});
  list.addTextured(quadrants, {{0, 0}, {4, 4}}, Affine::translation(10, 10), plain);
  list.addTextured(quadrants, {{0, 0}, {300, 210}}, Affine::translation(20, 20), plain);
  list.addTextured(noAlpha, {{0, 0}, {333, 177}}, Affine::translation(200, 150), plain);
  list.addTextured(noAlpha, {{0, 0}, {3, 2}}, Affine::translation(600, 600), plain);
  list.addTextured(noAlpha, {{0, 0}, {100, 100}}, Affine::translation(500, 300), plain,
                   {{0.25f, 0.2f}, {0.5f, 0.6f}});
  list.addTextured(noAlpha, {{0, 0}, {100, 100}}, {0.8f, -0.6f, 0.6f, 0.8f, 700, 300}, plain);
  list.addTextured(noAlpha, {{0, 0}, {100, 100}}, Affine::translation(650, 450),
                   {255, 90, 90, 255});
  list.addTextured(noAlpha, {{0, 0}, {100, 100}}, Affine::translation(760, 450),
                   {255, 255, 255, 90});
  list.addTextured(holed, {{0, 0}, {150, 150}}, Affine::translation(800, 100), plain);
  for (const bool smooth : {false, true}) {
    SCOPED_TRACE(smooth ? "linear filtering" : "nearest pixel");
    auto options = OffscreenRenderer::defaultOptions();
    options.smoothScaling = smooth;
    std::string error;
    auto unblended = OffscreenRenderer::create(960, 640, error, options);
    options.unblendedOpaque = false;
    auto blended = OffscreenRenderer::create(960, 640, error, options);
    ASSERT_TRUE(unblended && blended) << error;
    unblended->renderFrame(list);
    blended->renderFrame(list);
    EXPECT_EQ(unblended->renderer().stats().unblended, 5u) << "the plain upright opaque copies";
    EXPECT_EQ(blended->renderer().stats().unblended, 0u);
    SDL_Surface* a = unblended->surface();
    SDL_Surface* b = blended->surface();
    for (int y = 0; y < 640; ++y) {
      ASSERT_EQ(std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                            static_cast<Uint8*>(b->pixels) + y * b->pitch, 960 * 4),
                0)
          << "row " << y;
    }
    // The translucent pixel of the holed picture (0, 0, 50) shows the background through it.
    EXPECT_GT(pixelOf(a, 801, 640 - 249).g, 40);
  }
}

}  // namespace
}  // namespace stage::sdl
