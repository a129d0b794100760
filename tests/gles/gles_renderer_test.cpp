// The GL ES renderer on Mesa's EGL without a display: each kind of quad beside the software
// renderer, exact fit on a surface of another shape, captures, a lost context, pictures decoded
// ahead, and uploads GL refuses.

#include "gles/gles_renderer.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "renderer_pair.h"
#include "sdl/sdl_image_decoder.h"
#include "stage/texture.h"
#include "support/temp_dir.h"

namespace {

using stage::Color4;
using stage::DrawList;
using stage::Rect;
using stagetest::compare;
using stagetest::describe;

std::shared_ptr<const stage::Texture> packPicture(const std::string& name) {
  const std::string path = std::string(STAGE_ASSET_ROOT) + "/" + name;
  const auto size = stage::sdl::SdlImageDecoder().size(path);
  EXPECT_TRUE(size) << path;
  return std::make_shared<stage::Texture>(name, path, size.value_or(stage::Size{}));
}

// Turned clockwise by `degrees` about `at`.
stage::Affine turned(float degrees, stage::Vec2 at) {
  const float r = degrees * 3.14159265f / 180;
  return stage::Affine::translation(at.x, at.y) *
         stage::Affine{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
}

struct ListCase {
  const char* what;
  std::function<void(DrawList&)> fill;
};

class GlesRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    pair = stagetest::RendererPair::open(960, 640, error);
    ASSERT_TRUE(pair) << error;
  }
  std::unique_ptr<stagetest::RendererPair> pair;
  stagetest::TempDir dir;
};

// One kind of drawing a case, each over the same backdrop; the tolerance is the one of the
// game's screens.
TEST_F(GlesRendererTest, EachKindOfQuadMatchesTheSoftwareRenderer) {
  const auto backdrop = packPicture("black.png");
  const auto pony = packPicture("grownups/gate/panel.png");
  const auto cross = packPicture("grownups/cross.png");
  const ListCase cases[] = {
      {"solid quads, opaque and translucent",
       [](DrawList& l) {
         l.addSolid({{100, 100}, {300, 200}}, {200, 40, 90, 255});
         l.addSolid({{250, 150}, {300, 300}}, {20, 200, 240, 128});
       }},
      {"a picture at its size",
       [&](DrawList& l) {
         l.addTextured(pony, {{0, 0}, pony->size()}, stage::Affine::translation(40, 30), {});
       }},
      {"a tinted translucent picture",
       [&](DrawList& l) {
         l.addSolid({{0, 0}, {960, 640}}, {90, 160, 60, 255});
         l.addTextured(cross, {{0, 0}, cross->size()}, stage::Affine::translation(400, 300),
                       {255, 120, 40, 180});
       }},
      {"additive blending",
       [&](DrawList& l) {
         l.addSolid({{0, 0}, {960, 640}}, {40, 40, 120, 255});
         l.addTextured(cross, {{0, 0}, cross->size()}, stage::Affine::translation(300, 200), {});
         l.quads().back().additive = true;
       }},
      {"a turned, tinted, translucent picture, blended additively",
       [&](DrawList& l) {
         l.addSolid({{0, 0}, {960, 640}}, {40, 40, 120, 255});
         l.addTextured(cross, {{-50, -50}, {100, 100}}, turned(40, {300, 200}),
                       {255, 230, 60, 200});
         l.quads().back().additive = true;
       }},
      {"a turned, tinted, translucent picture",
       [&](DrawList& l) {
         l.addSolid({{0, 0}, {960, 640}}, {40, 40, 120, 255});
         l.addTextured(cross, {{-50, -50}, {100, 100}}, turned(40, {300, 200}),
                       {255, 230, 60, 200});
       }},
      {"a turned picture",
       [&](DrawList& l) {
         l.addTextured(pony, {{-100, -80}, {200, 160}}, turned(30, {480, 320}), {});
       }},
      {"part of a picture",
       [&](DrawList& l) {
         l.addTextured(pony, {{0, 0}, {200, 200}}, stage::Affine::translation(100, 100), {},
                       {{0.25f, 0.25f}, {0.5f, 0.5f}});
       }},
      {"a web-view placeholder",
       [](DrawList& l) {
         l.addWebView({{{75, 104}, {800, 400}}, "https://www.lumbrook.com/privacy-mobile.html"});
       }},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    list.addTextured(backdrop, {{0, 0}, {960, 640}}, stage::Affine::identity(), {});
    c.fill(list);
    const stagetest::Frames frames = pair->draw(list);
    const auto d = compare(frames.software, frames.gles);
    EXPECT_TRUE(stagetest::withinTolerance(d)) << describe(d);
  }
}

// Exact fit: the design area fills a surface of another shape, each axis on its own.
TEST(GlesRendererOutput, TheDesignAreaIsStretchedToTheWholeSurface) {
  std::string error;
  auto gl = stagetest::EglPbuffer::open(480, 960, error);
  ASSERT_TRUE(gl) << error;
  stage::sdl::SdlImageDecoder decoder;
  stage::gles::GlesRenderer renderer(decoder, {});
  renderer.setOutputSize(480, 960);
  DrawList list;
  list.addSolid({{0, 0}, {480, 320}}, {255, 0, 0, 255});  // the bottom-left quarter
  renderer.renderFrame(list);
  const auto frame = renderer.readOutput();
  ASSERT_TRUE(frame);
  auto red = [&](int x, int y) { return frame->rgba[(std::size_t(y) * 480 + x) * 4] == 255; };
  // Rows from the top: the quarter is the lower half of the left half of the surface.
  EXPECT_TRUE(red(0, 959));
  EXPECT_TRUE(red(239, 480));
  EXPECT_FALSE(red(240, 480));
  EXPECT_FALSE(red(239, 479));
}

TEST_F(GlesRendererTest, ACaptureHoldsThePixelsOfTheFrameDrawn) {
  DrawList list;
  list.addSolid({{0, 0}, {960, 640}}, {30, 60, 90, 255});
  list.addTextured(packPicture("grownups/cross.png"), {{0, 0}, {120, 120}}, turned(20, {500, 300}),
                   {255, 255, 255, 200});
  stage::gles::GlesRenderer& gles = pair->gles();
  EXPECT_FALSE(gles.writeLastFrame(dir.file("none.png"))) << "no frame drawn yet";
  gles.renderFrame(list);
  EXPECT_FALSE(gles.writeLastFrame(dir.file("unkept.png"))) << "the frame was not kept";
  EXPECT_FALSE(std::filesystem::exists(dir.file("unkept.png")));

  gles.keepNextFrame();
  gles.renderFrame(list);
  const std::string path = dir.file("GalleryImageName.png");
  ASSERT_TRUE(gles.writeLastFrame(path));
  const auto written = stage::sdl::SdlImageDecoder().decode(path);
  const auto drawn = gles.readOutput();
  ASSERT_TRUE(written && drawn);
  EXPECT_EQ(written->width, 960);
  EXPECT_EQ(written->height, 640);
  EXPECT_EQ(written->rgba, drawn->rgba);
  EXPECT_FALSE(gles.writeLastFrame(dir.file("missing/dir/shot.png")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()) ||
              !std::filesystem::exists(dir.file("missing")));
}

// A surface recreated after a pause comes with a new context: the pictures drawn before are
// uploaded again into it, and the frame looks as it did.
TEST_F(GlesRendererTest, ALostContextUploadsWhatTheNextFrameDraws) {
  DrawList list;
  list.addTextured(packPicture("black.png"), {{0, 0}, {960, 640}}, stage::Affine::identity(), {});
  list.addTextured(packPicture("grownups/cross.png"), {{0, 0}, {100, 100}},
                   stage::Affine::translation(200, 200), {});
  stage::sdl::SdlImageDecoder decoder;
  std::string error;
  auto first = stagetest::EglPbuffer::open(960, 640, error);
  ASSERT_TRUE(first) << error;
  stage::gles::GlesRenderer renderer(decoder, {});
  renderer.renderFrame(list);
  EXPECT_EQ(renderer.stats().uploads, 2u);
  const auto before = renderer.readOutput();
  renderer.renderFrame(list);
  EXPECT_EQ(renderer.stats().uploads, 0u);

  first.reset();  // the context and every name in it are gone
  renderer.contextLost();
  auto second = stagetest::EglPbuffer::open(960, 640, error);
  ASSERT_TRUE(second) << error;
  renderer.renderFrame(list);
  EXPECT_EQ(renderer.stats().uploads, 2u);
  const auto after = renderer.readOutput();
  ASSERT_TRUE(before && after);
  EXPECT_EQ(before->rgba, after->rgba);
}

// Pictures decoded ahead on decode workers (queued before the first frame, and again after a
// lost context) are drawn from the workers' pixels, the frames the same as with every picture
// decoded at its first draw.
TEST_F(GlesRendererTest, PicturesDecodedAheadDrawTheSameFrames) {
  const std::vector<std::shared_ptr<const stage::Texture>> pictures = {
      packPicture("black.png"), packPicture("grownups/cross.png"), packPicture("MakeUp/hand.png")};
  DrawList list;
  list.addTextured(pictures[0], {{0, 0}, {960, 640}}, stage::Affine::identity(), {});
  list.addTextured(pictures[1], {{0, 0}, {100, 100}}, stage::Affine::translation(200, 200), {});
  list.addTextured(pictures[2], {{0, 0}, pictures[2]->size()}, turned(20, {500, 300}),
                   {255, 200, 160, 230});
  stage::sdl::SdlImageDecoder decoder;
  std::string error;
  auto gl = stagetest::EglPbuffer::open(960, 640, error);
  ASSERT_TRUE(gl) << error;
  stage::gles::GlesRenderer alone(decoder, {});
  alone.renderFrame(list);
  const auto expected = alone.readOutput();
  ASSERT_TRUE(expected);

  // Textures of their own: the pictures above hold the first renderer's entries.
  DrawList same;
  for (const auto& q : list.quads()) {
    stage::DrawQuad copy = q;
    copy.texture =
        std::make_shared<stage::Texture>(q.texture->name(), q.texture->path(), q.texture->size());
    same.add(copy);
  }
  stage::gles::GlesRenderer pooled(decoder, {.decodeWorkers = 2});
  pooled.prepareTexture(*same.quads()[1].texture);  // as the game makes it: before any frame
  pooled.prepare(same);
  pooled.renderFrame(same);
  EXPECT_EQ(pooled.stats().uploads, 3u);
  EXPECT_EQ(pooled.stats().prepared, 3u);
  const auto drawn = pooled.readOutput();
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->rgba, expected->rgba);

  pooled.renderFrame(same);
  EXPECT_EQ(pooled.stats().uploads, 0u);
  gl.reset();
  pooled.contextLost();
  auto again = stagetest::EglPbuffer::open(960, 640, error);
  ASSERT_TRUE(again) << error;
  pooled.prepare(same);  // a scene shown again after the pause
  pooled.renderFrame(same);
  EXPECT_EQ(pooled.stats().prepared, 3u) << "decoded ahead again for the new context";
  const auto after = pooled.readOutput();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->rgba, expected->rgba);
}

struct RefusedUploadCase {
  const char* what;
  bool boundBeforeTheFirstFrame;
  const char* reported;  // the one report, PICTURE standing for the picture's path
};

// A host that leaves a pixel unpack buffer bound (GL ES 3) has every upload read from that
// buffer instead of the pixels given, and GL refuses one that does not fit in it
// (GL_INVALID_OPERATION, 1282). A refused white texture leaves the renderer drawing nothing; a
// refused picture is not drawn, the rest is. Each is reported once however many frames follow.
TEST(GlesRendererFaults, AnUploadGlRefusesIsReportedOnceAndHandled) {
  const RefusedUploadCase cases[] = {
      {"bound before the first frame", true,
       "renderer: cannot upload the GL ES white texture (GL error 1282)"},
      {"bound after the first frame", false,
       "renderer: cannot upload picture PICTURE (GL error 1282): it is not drawn"},
  };
  const auto cross = packPicture("grownups/cross.png");
  for (const RefusedUploadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto gl = stagetest::EglPbuffer::open(960, 640, error);
    ASSERT_TRUE(gl) << error;
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version.rfind("OpenGL ES 3", 0) != 0) GTEST_SKIP() << "no unpack buffers in " << version;
    stage::sdl::SdlImageDecoder decoder;
    stage::gles::GlesRenderer renderer(decoder, {});
    std::vector<std::string> reports;
    renderer.reporter().attach(
        [&](stage::LogLevel, const std::string& text) { reports.push_back(text); });
    DrawList solid;
    solid.addSolid({{0, 0}, {960, 640}}, {30, 60, 90, 255});
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    const auto bind = [&] {
      glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer);
      glBufferData(GL_PIXEL_UNPACK_BUFFER, 16, nullptr, GL_STATIC_DRAW);
    };
    if (c.boundBeforeTheFirstFrame) bind();
    renderer.renderFrame(solid);
    if (!c.boundBeforeTheFirstFrame) bind();
    DrawList withPicture = solid;
    withPicture.addTextured(cross, {{0, 0}, cross->size()}, stage::Affine::translation(40, 30), {});
    for (int frame = 0; frame < 3; ++frame) {
      renderer.renderFrame(withPicture);
      EXPECT_EQ(renderer.stats().uploads, 0u) << "frame " << frame;
      EXPECT_EQ(renderer.stats().batches, c.boundBeforeTheFirstFrame ? 0u : 1u)
          << "frame " << frame;
      if (!c.boundBeforeTheFirstFrame) {
        EXPECT_EQ(renderer.stats().skipped, 1u) << "frame " << frame;
      }
    }
    std::string want = c.reported;
    if (const auto at = want.find("PICTURE"); at != std::string::npos) {
      want.replace(at, 7, cross->path());
    }
    EXPECT_EQ(reports, std::vector<std::string>{want});
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
  }
}

}  // namespace
