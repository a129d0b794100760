// GlesRenderer: a DrawList drawn with OpenGL ES 2.0 calls.

#include "gles/gles_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "gles/framebuffer_pixels.h"
#include "stage/opaque_interior.h"
#include "stage/png_writer.h"
#include "stage/texture.h"
#include "stage/tiny_font.h"

namespace stage::gles {

namespace {

// Quads of one draw call at most: their vertices are numbered by 16-bit indices.
constexpr std::size_t kQuadsPerBatch = 16384;

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_toClip;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position * u_toClip - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2 };

std::string shaderLog(GLuint shader) {
  char text[512] = {};
  glGetShaderInfoLog(shader, sizeof text, nullptr, text);
  return text;
}

GLuint compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = shaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

// The program of both shaders with the attributes at fixed places; 0 with `error` set.
GLuint linkProgram(std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, kPosition, "a_position");
  glBindAttribLocation(program, kUv, "a_uv");
  glBindAttribLocation(program, kColor, "a_color");
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  char text[512] = {};
  glGetProgramInfoLog(program, sizeof text, nullptr, text);
  error = text;
  glDeleteProgram(program);
  return 0;
}

// A texture of the pixels, or 0 when GL refuses them (`error` then says why).
GLuint makeTexture(int width, int height, const std::uint8_t* rgba, bool smooth, GLenum& error) {
  while (glGetError() != GL_NO_ERROR) {
  }  // an earlier call's error is not this upload's
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  error = glGetError();
  if (error == GL_NO_ERROR) return name;
  glDeleteTextures(1, &name);
  return 0;
}

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Byte offset of pixel (x, y) in RGBA rows `width` pixels wide; with x = 0 and y = the height,
// the bytes of the whole picture.
std::size_t pixelOffset(int width, int x, int y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
          static_cast<std::size_t>(x)) *
         4;
}

// The pixels of `image` at `width` x `height`, each taken from the nearest source pixel.
Image scaledTo(const Image& image, int width, int height) {
  if (image.width == width && image.height == height) return image;
  Image out{width,
            height,
            std::vector<std::uint8_t>(pixelOffset(width, 0, height)),
            true,
            {{0, 0}, {float(width), float(height)}}};
  for (int y = 0; y < height; ++y) {
    const int sy = std::min(image.height - 1, (2 * y + 1) * image.height / (2 * height));
    for (int x = 0; x < width; ++x) {
      const int sx = std::min(image.width - 1, (2 * x + 1) * image.width / (2 * width));
      std::copy_n(&image.rgba[pixelOffset(image.width, sx, sy)], 4,
                  &out.rgba[pixelOffset(width, x, y)]);
    }
  }
  return out;
}

}  // namespace

struct GlesRenderer::Vertex {
  float x, y;  // design points
  float u, v;
  std::uint8_t r, g, b, a;
};

// The GL objects of one context. Replaced when the context is lost: entries made in a lost
// context see theirs expire and neither use nor delete their names.
struct GlesRenderer::Context {
  GLuint program = 0, indexBuffer = 0, white = 0;
  GLint toClip = -1, sampler = -1;
  GLint maxTextureSide = 0;
};

// One picture uploaded in one context of one renderer. Only GlesRenderer stores data in
// Texture::rendererData in a run that draws with it.
struct GlesRenderer::TextureEntry {
  GLuint name = 0;
  bool opaque = false;  // no translucent pixel: drawn unblended at full opacity
  std::weak_ptr<Context> context;
  std::shared_ptr<DecodePool::Job> decoding;  // queued ahead, until the first draw
  TextureEntry() = default;
  TextureEntry(const TextureEntry&) = delete;
  TextureEntry& operator=(const TextureEntry&) = delete;
  // Runs on the frame thread (textures die with the nodes that draw them), where the context
  // that made the name is current while it lives.
  ~TextureEntry() {
    if (decoding) DecodePool::cancel(*decoding);
    if (name && !context.expired()) glDeleteTextures(1, &name);
  }
};

GlesRenderer::GlesRenderer(ImageDecoder& decoder, Options options)
    : decoder_(decoder), options_(options), pool_(decoder, options.decodeWorkers) {
  vertices_.reserve(4 * 256);
}

GlesRenderer::~GlesRenderer() = default;

void GlesRenderer::setOutputSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void GlesRenderer::contextLost() {
  context_.reset();
  kept_.reset();
  drewFrame_ = false;
}

// The program, the buffers and the white texture of the current context, made once.
bool GlesRenderer::ensureContext() {
  if (context_) return context_->program != 0 && context_->white != 0;
  context_ = std::make_shared<Context>();
  Context& c = *context_;
  std::string error;
  c.program = linkProgram(error);
  if (!c.program) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    reporter_.report(LogLevel::error, std::string("renderer: cannot build the GL ES program on ") +
                                          (version ? version : "no GL context") + ": " + error);
    return false;
  }
  c.toClip = glGetUniformLocation(c.program, "u_toClip");
  c.sampler = glGetUniformLocation(c.program, "u_texture");
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &c.maxTextureSide);
  std::vector<GLushort> indices;
  indices.reserve(kQuadsPerBatch * 6);
  for (std::size_t q = 0; q < kQuadsPerBatch; ++q) {
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(static_cast<GLushort>(q * 4 + i));
  }
  glGenBuffers(1, &c.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
               indices.data(), GL_STATIC_DRAW);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  GLenum uploadError = GL_NO_ERROR;
  c.white = makeTexture(1, 1, white, false, uploadError);
  if (c.white == 0) {
    reporter_.report(LogLevel::error, "renderer: cannot upload the GL ES white texture (GL error " +
                                          std::to_string(uploadError) + ")");
    return false;
  }
  return true;
}

void GlesRenderer::renderFrame(const DrawList& list) {
  stats_ = {};
  stats_.quads = list.quads().size();
  if (!ensureContext()) return;
  draw(list);
  kept_.reset();
  if (keepNext_) kept_ = readOutput();
  keepNext_ = false;
  drewFrame_ = true;
}

void GlesRenderer::draw(const DrawList& list) {
  const Context& c = *context_;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(c.program);
  glUniform2f(c.toClip, 2.0f / options_.design.width, 2.0f / options_.design.height);
  glUniform1i(c.sampler, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.indexBuffer);
  glEnableVertexAttribArray(kPosition);
  glEnableVertexAttribArray(kUv);
  glEnableVertexAttribArray(kColor);
  // The host (or another renderer in the context) may have changed any of these since.
  boundTexture_ = 0;
  glBindTexture(GL_TEXTURE_2D, 0);
  pointedAt_ = nullptr;
  blendKnown_ = false;
  currentBlend_ = Blend::alpha;
  for (const DrawQuad& q : list.quads()) drawQuad(q);
  for (const WebViewPanel& panel : list.webViews()) drawWebView(panel);
  if (!list.statsText().empty()) drawStats(list.statsText());
  flush();
}

void GlesRenderer::drawQuad(const DrawQuad& q) {
  const bool finite = std::all_of(std::begin(q.corners), std::end(q.corners),
                                  [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
  const Vec2* p = q.corners;
  if (q.color.a == 0 || !finite || std::abs(cross(p[2] - p[0], p[3] - p[1])) < 1e-6f) {
    ++stats_.skipped;
    return;
  }
  GLuint texture = context_->white;
  bool opaque = true;
  if (q.texture) {
    const TextureEntry* entry = entryFor(*q.texture);
    if (!entry->name) {
      ++stats_.skipped;
      return;
    }
    texture = entry->name;
    opaque = entry->opaque;
  }
  // An opaque picture (or colour) at full opacity covers what is under it either way: drawn
  // without blending it costs less where pixels are filled by the processor.
  Blend blend = Blend::alpha;
  if (q.additive) {
    blend = Blend::additive;
  } else if (opaque && q.color.a == 255) {
    blend = Blend::none;
  }
  addQuad(q.corners, q.uv, q.color, texture, blend);
}

// Corners bottom left, bottom right, top right, top left; texture rows run from the top.
void GlesRenderer::addQuad(const Vec2 (&p)[4], Rect uv, Color4 color, unsigned texture,
                           Blend blend) {
  if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
  if (vertices_.size() >= kQuadsPerBatch * 4) flush();
  batchTexture_ = texture;
  batchBlend_ = blend;
  const float u0 = uv.minX(), u1 = uv.maxX(), v0 = uv.minY(), v1 = uv.maxY();
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v1, v1, v0, v0};
  for (int i = 0; i < 4; ++i) {
    vertices_.push_back({p[i].x, p[i].y, us[i], vs[i], color.r, color.g, color.b, color.a});
  }
}

void GlesRenderer::addSolidBox(const Rect& box, Color4 color) {
  const Vec2 corners[4] = {{box.minX(), box.minY()},
                           {box.maxX(), box.minY()},
                           {box.maxX(), box.maxY()},
                           {box.minX(), box.maxY()}};
  addQuad(corners, {{0, 0}, {1, 1}}, color, context_->white,
          color.a == 255 ? Blend::none : Blend::alpha);
}

// The blend equations of SDL's BLEND and ADD modes: the destination keeps alpha 1 under both.
void GlesRenderer::flush() {
  if (vertices_.empty()) return;
  setBlend(batchBlend_);
  if (batchTexture_ != boundTexture_) {
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    boundTexture_ = batchTexture_;
  }
  // Vertices straight from memory (no buffer object to respecify each batch); the arrays are
  // pointed at them again only when the storage has moved.
  const Vertex* first = vertices_.data();
  if (first != pointedAt_) {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, &first->x);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, &first->u);
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &first->r);
    pointedAt_ = first;
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                 nullptr);
  ++stats_.batches;
  vertices_.clear();
}

// The blend state of `blend`, changed only where it differs from the last one set this frame.
void GlesRenderer::setBlend(Blend blend) {
  if (blendKnown_ && blend == currentBlend_) return;
  if (blend == Blend::none) {
    glDisable(GL_BLEND);
  } else if (!blendKnown_ || currentBlend_ == Blend::none) {
    glEnable(GL_BLEND);
  }
  if (blend == Blend::additive) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else if (blend == Blend::alpha) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  currentBlend_ = blend;
  blendKnown_ = true;
}

// The placeholder of the desktop: a grey border, a white page and the address.
void GlesRenderer::drawWebView(const WebViewPanel& panel) {
  if (!options_.webViewPlaceholders) return;
  const float toDesignX = options_.design.width / static_cast<float>(width_);
  const float toDesignY = options_.design.height / static_cast<float>(height_);
  const Rect& f = panel.frame;
  const float bx = std::max(1.0f, 2 * std::min(1 / toDesignX, 1 / toDesignY)) * toDesignX;
  const float by = bx / toDesignX * toDesignY;
  addSolidBox(f, {150, 150, 150, 255});
  const Rect inner{{f.minX() + bx, f.minY() + by}, {f.size.width - 2 * bx, f.size.height - 2 * by}};
  addSolidBox(inner, {255, 255, 255, 255});
  const float dot = std::max(1.0f, std::round(2 * std::min(1 / toDesignX, 1 / toDesignY)));
  drawText(panel.url, inner.minX() + 4 * dot * toDesignX, inner.maxY() - 4 * dot * toDesignY,
           inner.maxX() - 4 * dot * toDesignX, inner.minY(), dot, {60, 60, 70, 255});
}

void GlesRenderer::drawStats(const std::string& text) {
  const float toDesignX = options_.design.width / static_cast<float>(width_);
  const float toDesignY = options_.design.height / static_cast<float>(height_);
  const float dot = std::max(1.0f, std::round(std::min(1 / toDesignX, 1 / toDesignY)));
  const float width = (static_cast<float>(text.size()) * (kGlyphWidth + 1) + 6) * dot;
  const float height = (kGlyphHeight + 6) * dot;
  addSolidBox({{0, 0}, {width * toDesignX, height * toDesignY}}, {0, 0, 0, 160});
  drawText(text, 3 * dot * toDesignX, (height - 3 * dot) * toDesignY, width * toDesignX, 0, dot,
           {255, 255, 255, 255});
}

// Text in the built-in font from its top left corner (design points, y up), `dot` output
// pixels a font dot, wrapped at `right` and cut at `bottom`.
void GlesRenderer::drawText(const std::string& text, float left, float top, float right,
                            float bottom, float dot, Color4 color) {
  const float dx = dot * options_.design.width / static_cast<float>(width_);
  const float dy = dot * options_.design.height / static_cast<float>(height_);
  const float advance = (kGlyphWidth + 1) * dx, lineHeight = (kGlyphHeight + 3) * dy;
  float x = left, y = top;
  for (char ch : text) {
    if (x + advance > right && x > left) {
      x = left;
      y -= lineHeight;
    }
    if (y - kGlyphHeight * dy < bottom) break;
    const Glyph& g = glyphFor(ch);
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (dotAt(g, row, col)) {
          addSolidBox(
              {{x + static_cast<float>(col) * dx, y - static_cast<float>(row + 1) * dy}, {dx, dy}},
              color);
        }
      }
    }
    x += advance;
  }
}

void GlesRenderer::prepare(const DrawList& list) {
  for (const DrawQuad& q : list.quads()) {
    if (q.texture) prepareTexture(*q.texture);
  }
}

// A picture with no entry, or only one of a lost context, gets an entry with a queued decode
// (before the first frame too: the entry takes the context of its first draw).
void GlesRenderer::prepareTexture(const Texture& texture) {
  if (pool_.workers() == 0) return;
  const auto* entry = static_cast<const TextureEntry*>(texture.rendererData.get());
  if (entry && (entry->decoding || (context_ && entry->context.lock() == context_))) return;
  auto fresh = std::make_shared<TextureEntry>();
  fresh->decoding = pool_.submit(texture.path());
  texture.rendererData = fresh;
}

// A picture this renderer has not uploaded in the current context is uploaded now: with the
// pixels decoded ahead, or decoded here.
const GlesRenderer::TextureEntry* GlesRenderer::entryFor(const Texture& texture) {
  auto* entry = static_cast<TextureEntry*>(texture.rendererData.get());
  if (entry && !entry->decoding && entry->context.lock() == context_) return entry;
  std::optional<Image> image;
  if (entry && entry->decoding) {
    const std::shared_ptr<DecodePool::Job> job = std::move(entry->decoding);
    image = pool_.take(*job);
    ++stats_.prepared;
  } else {
    auto made = std::make_shared<TextureEntry>();
    texture.rendererData = made;
    entry = made.get();
    image = decoder_.decode(texture.path());
  }
  entry->context = context_;
  if (!image) {
    reporter_.reportOnce("decode:" + texture.path(), LogLevel::warning,
                         "renderer: cannot use picture " + texture.path());
    return entry;
  }
  if (std::max(image->width, image->height) > context_->maxTextureSide) {
    reporter_.reportOnce("size:" + texture.path(), LogLevel::warning,
                         "renderer: picture " + texture.path() + " is larger than a texture");
    return entry;
  }
  flush();  // the batch may be drawing with the texture binding this changes
  GLenum error = GL_NO_ERROR;
  entry->name =
      makeTexture(image->width, image->height, image->rgba.data(), options_.smoothScaling, error);
  boundTexture_ = entry->name;  // the upload bound it (or nothing, when it failed)
  if (entry->name == 0) {
    reporter_.reportOnce("upload:" + texture.path(), LogLevel::warning,
                         "renderer: cannot upload picture " + texture.path() + " (GL error " +
                             std::to_string(error) + "): it is not drawn");
    return entry;
  }
  entry->opaque = image->opaque;
  // What lies under the picture's opaque interior is culled from the lists (stage/hidden_quads.h).
  learnOpaqueInterior(texture, *image);
  ++stats_.uploads;
  return entry;
}

std::optional<Image> GlesRenderer::readOutput() const {
  if (!context_) return std::nullopt;
  return readFramebuffer(width_, height_);
}

// A capture has the design size whatever the surface's, as on the desktop.
bool GlesRenderer::writeLastFrame(const std::string& path) {
  if (!drewFrame_) return false;
  if (!kept_) {
    reporter_.report(LogLevel::error,
                     "renderer: the last frame was not kept for a capture (keepNextFrame)");
    return false;
  }
  std::string error;
  if (writePngFile(path,
                   scaledTo(*kept_, static_cast<int>(options_.design.width),
                            static_cast<int>(options_.design.height)),
                   error)) {
    return true;
  }
  reporter_.report(LogLevel::error, "renderer: cannot write the capture " + path + ": " + error);
  return false;
}

}  // namespace stage::gles
