// SdlRenderer: a DrawList drawn through SDL_Renderer calls.

#include "sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "stage/opaque_interior.h"
#include "stage/texture.h"
#include "stage/tiny_font.h"

namespace stage::sdl {

// Decoded pixels of one picture for one renderer. Only SdlRenderer stores data in
// Texture::rendererData, so the slot always holds one of these when it is set.
struct SdlRenderer::TextureEntry {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool opaque = false;   // no translucent pixel: drawn unblended where that looks the same
  bool uniform = false;  // every pixel `colour`: drawn upright as a fill
  Color4 colour;
  SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;  // the texture's filtering as last set
  std::weak_ptr<int> life;
  std::shared_ptr<DecodePool::Job> decoding;  // set from prepare until the first draw
  bool awaitsUpload = false;                  // in the renderer's list for uploadDecoded
  TextureEntry() = default;
  TextureEntry(const TextureEntry&) = delete;
  TextureEntry& operator=(const TextureEntry&) = delete;
  ~TextureEntry() {
    if (decoding) DecodePool::cancel(*decoding);
    // A renderer that is gone has destroyed its textures already (or will, with itself).
    if (texture && !life.expired()) SDL_DestroyTexture(texture);
  }
};

// Consecutive geometry quads that share a texture and blend mode.
struct SdlRenderer::Batch {
  SDL_Texture* texture = nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

namespace {

float dot(SDL_FPoint a, SDL_FPoint b) { return a.x * b.x + a.y * b.y; }
float cross(SDL_FPoint a, SDL_FPoint b) { return a.x * b.y - a.y * b.x; }
SDL_FPoint sub(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }
float length(SDL_FPoint a) { return std::sqrt(dot(a, a)); }

SDL_BlendMode blendOf(const DrawQuad& q) {
  return q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// A parallelogram with right angles: what RenderCopyEx can draw (rotated, mirrored).
bool isRectangle(const SDL_FPoint (&p)[4]) {
  const SDL_FPoint e1 = sub(p[1], p[0]), e2 = sub(p[0], p[3]);
  const SDL_FPoint gap = sub(sub(p[2], p[1]), sub(p[3], p[0]));
  if (std::abs(gap.x) > 0.01f || std::abs(gap.y) > 0.01f) return false;
  return std::abs(dot(e1, e2)) <= 1e-3f * length(e1) * length(e2);
}

// A pixel coordinate kept far outside any target but well inside int (a node moved or scaled
// absurdly far would otherwise overflow the rectangle SDL gets). NaN becomes 0.
int pixel(float v) {
  constexpr float kLimit = 1 << 24;
  return static_cast<int>(std::lround(std::clamp(v == v ? v : 0.0f, -kLimit, kLimit)));
}

// The pixels whose centres lie inside the edges: rectangles that share an edge neither overlap
// nor leave a gap (SDL truncates a float rectangle's origin and size separately).
SDL_Rect pixelRect(float x0, float y0, float x1, float y1) {
  const int l = pixel(x0), t = pixel(y0), r = pixel(x1), b = pixel(y1);
  return {l, t, r - l, b - t};
}

// RGBA bytes to the byte order of ARGB8888 on this machine (B, G, R, A in memory on a
// little-endian one), in place.
void swapRedAndBlue(std::vector<std::uint8_t>& rgba) {
  if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
      std::rotate(rgba.begin() + static_cast<std::ptrdiff_t>(i),
                  rgba.begin() + static_cast<std::ptrdiff_t>(i + 3),
                  rgba.begin() + static_cast<std::ptrdiff_t>(i + 4));
    }
    return;
  }
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
}

// The colour of a picture whose pixels are all the same, or nothing; `swapped` for pixels in
// the byte order swapRedAndBlue makes.
std::optional<Color4> uniformColour(const Image& image, bool swapped) {
  const auto& px = image.rgba;
  if (px.size() < 4) return std::nullopt;
  for (std::size_t i = 4; i < px.size(); i += 4) {
    if (px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2] || px[i + 3] != px[3]) {
      return std::nullopt;
    }
  }
  if (swapped && SDL_BYTEORDER != SDL_BIG_ENDIAN) return Color4{px[2], px[1], px[0], px[3]};
  if (swapped) return Color4{px[1], px[2], px[3], px[0]};
  return Color4{px[0], px[1], px[2], px[3]};
}

// 32-bit pixels 0xXXRRGGBB, as PngEncoder::encodeXrgb and FramePixels take them.
bool isXrgb(Uint32 format) {
  return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

bool isUpright(const SDL_FPoint (&p)[4]) {
  return std::abs(p[0].y - p[1].y) < 1e-3f && std::abs(p[0].x - p[3].x) < 1e-3f;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Options options)
    : renderer_(renderer),
      options_(options),
      decoder_(options.decoder ? *options.decoder : ownDecoder_),
      pool_(decoder_, options.decodeWorkers, [this](Image& image) { toUploadOrder(image); }),
      batch_(std::make_unique<Batch>()) {
  // SDL_image loads its format libraries at the first load of each format; done here, the
  // workers only ever find them loaded.
  constexpr int kFormats = IMG_INIT_PNG | IMG_INIT_JPG;
  const auto initImage = options.initImage ? options.initImage : IMG_Init;
  if (pool_.workers() > 0 && (initImage(kFormats) & kFormats) != kFormats) {
    reporter_.report(LogLevel::warning,
                     std::string("renderer: SDL_image cannot load its PNG and JPEG libraries (") +
                         IMG_GetError() + "): pictures of a missing format are not drawn");
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.num_texture_formats > 0) {
    textureFormat_ = info.texture_formats[0];
  }
}

SdlRenderer::~SdlRenderer() = default;

// A window's back buffer cannot be read after present, so a frame that is to be captured is
// read back between drawing and presenting: the capture holds the very pixels shown.
void SdlRenderer::renderFrame(const DrawList& list) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  draw(list, width, height);
  if (!options_.readsBackAfterPresent) {
    kept_.reset(keepNext_ ? readPixels(width, height) : nullptr);
    keepNext_ = false;
  }
  SDL_RenderPresent(renderer_);
  drewFrame_ = true;
}

void SdlRenderer::draw(const DrawList& list, int width, int height) {
  stats_ = {};
  stats_.quads = list.quads().size();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  turnedCopyLimit_ = 2.0f * static_cast<float>(std::max(width, height));
  clipBeyond_ = turnedCopyLimit_;
  outputWidth_ = static_cast<float>(width);
  outputHeight_ = static_cast<float>(height);
  const float sx = static_cast<float>(width) / options_.design.width;
  const float sy = static_cast<float>(height) / options_.design.height;
  for (const DrawQuad& q : list.quads()) drawQuad(q, sx, sy);
  flushGeometry();
  for (const WebViewPanel& panel : list.webViews()) drawWebView(panel, sx, sy);
  if (!list.statsText().empty()) drawStats(list.statsText(), sx, sy);
}

void SdlRenderer::drawQuad(const DrawQuad& q, float sx, float sy) {
  SDL_FPoint p[4];
  for (int i = 0; i < 4; ++i) {
    p[i] = {q.corners[i].x * sx, (options_.design.height - q.corners[i].y) * sy};
  }
  // Nothing to show: invisible, without area, or with corners that are not numbers.
  const bool finite = std::all_of(std::begin(p), std::end(p), [](SDL_FPoint c) {
    return std::isfinite(c.x) && std::isfinite(c.y);
  });
  if (q.color.a == 0 || !finite || std::abs(cross(sub(p[2], p[0]), sub(p[3], p[1]))) < 1e-6f) {
    ++stats_.skipped;
    return;
  }
  if (!q.texture) {
    drawSolid(q, p);
    return;
  }
  TextureEntry* entry = entryFor(*q.texture);
  if (entry->uniform && isUpright(p)) {
    drawAsSolid(q, p, entry->colour);
    return;
  }
  if (!entry->texture) {
    ++stats_.skipped;
    return;
  }
  if (!isRectangle(p) || !copyRect(q, p, *entry)) {
    appendGeometry(q, p, entry);
  }
}

void SdlRenderer::drawSolid(const DrawQuad& q, const SDL_FPoint (&p)[4]) {
  if (isUpright(p)) {
    fillRect(q, p);
  } else {
    appendGeometry(q, p, nullptr);
  }
}

// A picture of one colour, stretched: the colour tinted by the quad, filled.
void SdlRenderer::drawAsSolid(const DrawQuad& q, const SDL_FPoint (&p)[4], Color4 colour) {
  DrawQuad solid;
  solid.color = {mulChannel(colour.r, q.color.r), mulChannel(colour.g, q.color.g),
                 mulChannel(colour.b, q.color.b), mulChannel(colour.a, q.color.a)};
  solid.additive = q.additive;
  if (solid.color.a == 0) {
    ++stats_.skipped;
    return;
  }
  drawSolid(solid, p);
}

// False, having drawn nothing, for a turned or mirrored rectangle much larger than the output:
// the software renderer turns a copy through a scratch picture of the destination's full size.
bool SdlRenderer::copyRect(const DrawQuad& q, const SDL_FPoint (&p)[4], TextureEntry& entry) {
  SDL_Texture* tex = entry.texture;
  const int tw = entry.width, th = entry.height;
  const bool opaque = entry.opaque;
  // Picture sides are far below 2^24, so as floats they are exact.
  const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
  const SDL_Rect src{static_cast<int>(std::lround(q.uv.minX() * fw)),
                     static_cast<int>(std::lround(q.uv.minY() * fh)),
                     static_cast<int>(std::lround(q.uv.size.width * fw)),
                     static_cast<int>(std::lround(q.uv.size.height * fh))};
  if (src.w <= 0 || src.h <= 0) {
    ++stats_.skipped;
    return true;
  }
  // e1 runs along the picture's rows, e2 down its columns (screen y grows downwards).
  const SDL_FPoint e1 = sub(p[1], p[0]), e2 = sub(p[0], p[3]);
  const float w = length(e1), h = length(e2);
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_FPoint along = e1;
  if (cross(e1, e2) < 0) {  // mirrored: draw flipped and turn the other way
    flip = SDL_FLIP_HORIZONTAL;
    along = {-e1.x, -e1.y};
  }
  double angle = std::atan2(along.y, along.x) * 180.0 / std::numbers::pi;
  if (std::abs(angle) < 1e-4) angle = 0;
  const bool turned = angle != 0 || flip != SDL_FLIP_NONE;
  if (turned && std::max(w, h) > turnedCopyLimit_) return false;
  flushGeometry();
  const float cx = (p[0].x + p[1].x + p[2].x + p[3].x) / 4;
  const float cy = (p[0].y + p[1].y + p[2].y + p[3].y) / 4;
  const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
  SDL_SetTextureColorMod(tex, q.color.r, q.color.g, q.color.b);
  SDL_SetTextureAlphaMod(tex, q.color.a);
  if (angle == 0 && flip == SDL_FLIP_NONE) {
    // An opaque picture at full opacity without tint covers what is under it either way;
    // copied without blending it costs a fraction (the software renderer copies rows).
    const bool unblended = options_.unblendedOpaque && opaque && !q.additive && q.color == Color4{};
    SDL_SetTextureBlendMode(tex, unblended ? SDL_BLENDMODE_NONE : blendOf(q));
    if (unblended) ++stats_.unblended;
    const SDL_Rect pixels = pixelRect(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    // A texel a pixel: every pixel's centre falls on a texel's centre, where linear filtering
    // gives that texel's colour; nearest sampling gives the same pixels for far less work.
    const bool exact = options_.nearestWhereExact && pixels.w == src.w && pixels.h == src.h;
    useScaleMode(entry, exact ? SDL_ScaleModeNearest : scaledMode());
    if (exact) ++stats_.exact;
    SDL_RenderCopy(renderer_, tex, &src, &pixels);
  } else {
    useScaleMode(entry, scaledMode());
    SDL_SetTextureBlendMode(tex, blendOf(q));
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, flip);
  }
  ++stats_.copies;
  return true;
}

void SdlRenderer::fillRect(const DrawQuad& q, const SDL_FPoint (&p)[4]) {
  flushGeometry();
  const SDL_Rect r = pixelRect(std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y),
                               std::max(p[0].x, p[1].x), std::max(p[0].y, p[3].y));
  SDL_SetRenderDrawBlendMode(renderer_, blendOf(q));
  SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
  SDL_RenderFillRect(renderer_, &r);
  ++stats_.fills;
}

void SdlRenderer::appendGeometry(const DrawQuad& q, const SDL_FPoint (&p)[4], TextureEntry* entry) {
  Batch& b = *batch_;
  const SDL_BlendMode blend = blendOf(q);
  SDL_Texture* tex = entry ? entry->texture : nullptr;
  if (!b.vertices.empty() && (b.texture != tex || b.blend != blend)) flushGeometry();
  if (entry && b.vertices.empty()) useScaleMode(*entry, scaledMode());
  b.texture = tex;
  b.blend = blend;
  const int base = static_cast<int>(b.vertices.size());
  const SDL_Color c{q.color.r, q.color.g, q.color.b, q.color.a};
  const float u0 = q.uv.minX(), u1 = q.uv.maxX(), v0 = q.uv.minY(), v1 = q.uv.maxY();
  // Corners bottom left, bottom right, top right, top left; texture rows run from the top.
  const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  const bool huge = std::any_of(std::begin(p), std::end(p), [this](SDL_FPoint v) {
    return std::max(std::abs(v.x), std::abs(v.y)) > clipBeyond_;
  });
  if (!huge) {
    for (int i = 0; i < 4; ++i) b.vertices.push_back(SDL_Vertex{p[i], c, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
    return;
  }
  // A fan over what is left of the quad inside the output.
  std::vector<SDL_Vertex> polygon;
  for (int i = 0; i < 4; ++i) polygon.push_back(SDL_Vertex{p[i], c, uv[i]});
  polygon = clipToOutput(std::move(polygon));
  for (const SDL_Vertex& v : polygon) b.vertices.push_back(v);
  for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i) {
    for (int k : {0, i, i + 1}) b.indices.push_back(base + k);
  }
}

// The part of a convex polygon inside the output (with a margin), texture coordinates carried
// along: the software rasteriser walks a triangle's whole box and loses precision far out.
std::vector<SDL_Vertex> SdlRenderer::clipToOutput(std::vector<SDL_Vertex> polygon) const {
  constexpr float kMargin = 2;
  const float lo = -kMargin, right = outputWidth_ + kMargin, bottom = outputHeight_ + kMargin;
  // Signed distances inside each edge of the output box: left, right, top, bottom.
  const std::function<float(SDL_FPoint)> inside[] = {
      [&](SDL_FPoint v) { return v.x - lo; }, [&](SDL_FPoint v) { return right - v.x; },
      [&](SDL_FPoint v) { return v.y - lo; }, [&](SDL_FPoint v) { return bottom - v.y; }};
  for (const auto& distance : inside) {
    std::vector<SDL_Vertex> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const SDL_Vertex& a = polygon[i];
      const SDL_Vertex& b = polygon[(i + 1) % polygon.size()];
      const float da = distance(a.position), db = distance(b.position);
      if (da >= 0) kept.push_back(a);
      if ((da >= 0) != (db >= 0)) {
        const float t = da / (da - db);
        auto at = [t](SDL_FPoint x, SDL_FPoint y) {
          return SDL_FPoint{x.x + (y.x - x.x) * t, x.y + (y.y - x.y) * t};
        };
        kept.push_back(
            SDL_Vertex{at(a.position, b.position), a.color, at(a.tex_coord, b.tex_coord)});
      }
    }
    polygon = std::move(kept);
  }
  return polygon;
}

SDL_ScaleMode SdlRenderer::scaledMode() const {
  return options_.smoothScaling ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
}

// Sets the filtering of the texture about to be drawn. SDL applies a texture's scale mode to
// the GL texture at once, while with batching its draws run later: the draws already queued
// are sent first, so that each keeps the mode it was issued with. The GL renderer binds the
// texture to set its mode behind its own cache of what is bound; that is harmless only
// because this texture is the one drawn next (its draw binds it, or finds it bound).
void SdlRenderer::useScaleMode(TextureEntry& entry, SDL_ScaleMode mode) {
  if (entry.scaleMode == mode) return;
  SDL_RenderFlush(renderer_);
  SDL_SetTextureScaleMode(entry.texture, mode);
  entry.scaleMode = mode;
}

void SdlRenderer::flushGeometry() {
  Batch& b = *batch_;
  if (b.vertices.empty()) return;
  if (b.texture) {
    SDL_SetTextureColorMod(b.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(b.texture, 255);
    SDL_SetTextureBlendMode(b.texture, b.blend);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, b.blend);
  }
  SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                     b.indices.data(), static_cast<int>(b.indices.size()));
  ++stats_.geometry;
  b.vertices.clear();
  b.indices.clear();
}

void SdlRenderer::drawWebView(const WebViewPanel& panel, float sx, float sy) {
  const Rect& f = panel.frame;
  const SDL_FRect box{f.minX() * sx, (options_.design.height - f.maxY()) * sy, f.size.width * sx,
                      f.size.height * sy};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 150, 150, 150, 255);
  SDL_RenderFillRectF(renderer_, &box);
  const float border = std::max(1.0f, 2 * std::min(sx, sy));
  const SDL_FRect inner{box.x + border, box.y + border, box.w - 2 * border, box.h - 2 * border};
  SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
  SDL_RenderFillRectF(renderer_, &inner);

  // The address, wrapped to the panel, in the built-in font.
  const float px = std::max(1.0f, std::round(2 * std::min(sx, sy)));
  SDL_SetRenderDrawColor(renderer_, 60, 60, 70, 255);
  drawText(panel.url, inner.x + 4 * px, inner.y + 4 * px, inner.x + inner.w - 4 * px,
           inner.y + inner.h, px);
}

void SdlRenderer::drawStats(const std::string& text, float sx, float sy) {
  const float px = std::max(1.0f, std::round(std::min(sx, sy)));
  const float width = static_cast<float>(text.size()) * (kGlyphWidth + 1) * px + 6 * px;
  const float height = (kGlyphHeight + 6) * px;
  const SDL_FRect box{0, outputHeight_ - height, width, height};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 160);
  SDL_RenderFillRectF(renderer_, &box);
  SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
  drawText(text, box.x + 3 * px, box.y + 3 * px, box.x + box.w, box.y + box.h, px);
}

void SdlRenderer::drawText(const std::string& text, float left, float top, float right,
                           float bottom, float px) {
  const float advance = (kGlyphWidth + 1) * px, lineHeight = (kGlyphHeight + 3) * px;
  float x = left, y = top;
  std::vector<SDL_FRect> dots;
  for (char ch : text) {
    if (x + advance > right && x > left) {
      x = left;
      y += lineHeight;
    }
    if (y + kGlyphHeight * px > bottom) break;
    const Glyph& g = glyphFor(ch);
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (dotAt(g, row, col)) {
          dots.push_back(
              {x + static_cast<float>(col) * px, y + static_cast<float>(row) * px, px, px});
        }
      }
    }
    x += advance;
  }
  if (!dots.empty()) SDL_RenderFillRectsF(renderer_, dots.data(), static_cast<int>(dots.size()));
}

// An entry whose decode was queued by prepare takes the pool's pixels at its first draw.
SdlRenderer::TextureEntry* SdlRenderer::entryFor(const Texture& texture) {
  auto* entry = static_cast<TextureEntry*>(texture.rendererData.get());
  if (entry && entry->life.lock() == life_) {
    if (entry->decoding) {
      takeDecoded(texture, *entry);
      ++stats_.prepared;
    }
    return entry;
  }
  TextureEntry& fresh = newEntry(texture);
  std::optional<Image> image = takeWritten(texture);
  if (!image) {
    image = decoder_.decode(texture.path());
    if (image) toUploadOrder(*image);
  }
  finishEntry(texture, std::move(image), fresh);
  return &fresh;
}

// A new entry of this renderer for `texture`, in its rendererData.
SdlRenderer::TextureEntry& SdlRenderer::newEntry(const Texture& texture) {
  auto fresh = std::make_shared<TextureEntry>();
  fresh->life = life_;
  texture.rendererData = fresh;
  return *fresh;
}

void SdlRenderer::finishEntry(const Texture& texture, std::optional<Image> image,
                              TextureEntry& entry) {
  if (image) upload(*image, entry);
  // What lies under the picture's opaque interior is culled from the lists (stage/hidden_quads.h).
  if (image && entry.texture) learnOpaqueInterior(texture, *image);
  if (!entry.texture) {
    reporter_.reportOnce("decode:" + texture.path(), LogLevel::warning,
                         "renderer: cannot use picture " + texture.path() + ": " + SDL_GetError());
  }
}

// Pictures this renderer has no entry for get one with a queued decode; the list's decodes
// still queued go before any other, in drawing order.
// Entries drawn or gone since leave the list for uploadDecoded, which so holds only decodes
// still awaited.
void SdlRenderer::prepare(const DrawList& list) {
  std::erase_if(queued_, [](const Queued& q) {
    const std::shared_ptr<TextureEntry> entry = q.entry.lock();
    return !entry || !entry->decoding;
  });
  std::vector<std::shared_ptr<DecodePool::Job>> jobs;
  for (const DrawQuad& q : list.quads()) {
    if (!q.texture) continue;
    prepareTexture(*q.texture);
    auto entry = std::static_pointer_cast<TextureEntry>(q.texture->rendererData);
    if (!entry || !entry->decoding) continue;
    jobs.push_back(entry->decoding);
    if (!entry->awaitsUpload) queued_.push_back({entry, q.texture.get()});
    entry->awaitsUpload = true;
  }
  pool_.putFirst(jobs);
}

void SdlRenderer::prepareTexture(const Texture& texture) {
  const auto* entry = static_cast<const TextureEntry*>(texture.rendererData.get());
  if (entry && entry->life.lock() == life_) return;
  if (std::optional<Image> image = takeWritten(texture)) {
    finishEntry(texture, std::move(image), newEntry(texture));
    return;
  }
  if (pool_.workers() > 0) newEntry(texture).decoding = pool_.submit(texture.path());
}

// The frame as the file's decode would give it in upload order: every alpha 255 (the file is
// RGB), in ARGB8888's byte order or RGBA's.
void SdlRenderer::keepWritten(const std::string& path, const std::uint32_t* xrgb, int width,
                              int height, std::size_t pitch) {
  written_.reset();
  const std::optional<FileStamp> stamp = FileStamp::of(path);
  if (!stamp) return;
  WrittenFrame frame{path, *stamp, {}};
  Image& image = frame.pixels;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  const bool argb = uploadFormat() == SDL_PIXELFORMAT_ARGB8888;
  std::uint8_t* to = image.rgba.data();
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = xrgb + pitch / 4 * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x, to += 4) {
      const std::uint32_t p = row[x] | 0xFF000000u;
      if (argb) {
        std::memcpy(to, &p, 4);  // the machine's own order, as the texture's
      } else {
        to[0] = static_cast<std::uint8_t>(p >> 16);
        to[1] = static_cast<std::uint8_t>(p >> 8);
        to[2] = static_cast<std::uint8_t>(p);
        to[3] = 255;
      }
    }
  }
  markWhollyOpaque(image);
  written_ = std::move(frame);
}

// The kept pixels for a texture of the file last written, when that file is unchanged since.
std::optional<Image> SdlRenderer::takeWritten(const Texture& texture) {
  if (!written_ || written_->path != texture.path()) return std::nullopt;
  WrittenFrame frame = std::move(*written_);
  written_.reset();
  if (FileStamp::of(frame.path) != frame.stamp) return std::nullopt;
  if (texture.size() != Size{float(frame.pixels.width), float(frame.pixels.height)}) {
    return std::nullopt;
  }
  return std::move(frame.pixels);
}

// The oldest queued decode that a worker has finished is uploaded; entries drawn (or gone)
// meanwhile are dropped from the queue, one still decoding stays.
bool SdlRenderer::uploadDecoded() {
  for (auto it = queued_.begin(); it != queued_.end();) {
    const std::shared_ptr<TextureEntry> entry = it->entry.lock();
    if (!entry || !entry->decoding) {
      it = queued_.erase(it);
      continue;
    }
    if (!DecodePool::isDone(*entry->decoding)) {
      ++it;
      continue;
    }
    const Texture& texture = *it->texture;
    queued_.erase(it);
    takeDecoded(texture, *entry);
    return true;
  }
  return false;
}

void SdlRenderer::takeDecoded(const Texture& texture, TextureEntry& entry) {
  const std::shared_ptr<DecodePool::Job> job = std::move(entry.decoding);
  finishEntry(texture, pool_.take(*job), entry);
}

// Textures are made in the renderer's own format where it is ARGB8888 (so that no copy
// converts them again), RGBA32 elsewhere.
Uint32 SdlRenderer::uploadFormat() const {
  return textureFormat_ == SDL_PIXELFORMAT_ARGB8888 ? Uint32{SDL_PIXELFORMAT_ARGB8888}
                                                    : Uint32{SDL_PIXELFORMAT_RGBA32};
}

// Decoded RGBA pixels put in the byte order of uploadFormat: by the decode workers for the
// pictures they decode, off the frame thread.
void SdlRenderer::toUploadOrder(Image& image) const {
  if (uploadFormat() == SDL_PIXELFORMAT_ARGB8888) swapRedAndBlue(image.rgba);
}

// The decoded pixels (in upload order) become a texture; a picture of one colour also keeps
// that colour, to be drawn upright as a fill.
void SdlRenderer::upload(const Image& image, TextureEntry& entry) {
  entry.width = image.width;
  entry.height = image.height;
  entry.opaque = image.opaque;
  const Uint32 format = uploadFormat();
  if (const auto colour = options_.fillsUniformPictures
                              ? uniformColour(image, format == SDL_PIXELFORMAT_ARGB8888)
                              : std::nullopt) {
    entry.uniform = true;
    entry.colour = *colour;
  }
  entry.texture =
      SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!entry.texture) return;
  if (SDL_UpdateTexture(entry.texture, nullptr, image.rgba.data(), image.width * 4) != 0) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
    return;
  }
  // Right after an upload SDL records no texture as bound: setting the mode here is safe.
  entry.scaleMode = scaledMode();
  SDL_SetTextureScaleMode(entry.texture, entry.scaleMode);
}

bool SdlRenderer::writeLastFrame(const std::string& path) {
  if (!drewFrame_) return false;
  if (options_.target) return writeSurface(options_.target, path);
  if (options_.readsBackAfterPresent) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    std::unique_ptr<SDL_Surface, SurfaceFree> shot(readPixels(width, height));
    return shot && writeSurface(shot.get(), path);
  }
  if (!kept_) {
    reporter_.report(LogLevel::error,
                     "renderer: the last frame was not kept for a capture (keepNextFrame)");
    return false;
  }
  return writeAtDesignSize(kept_.get(), path);
}

bool SdlRenderer::copyLastFrame(FramePixels& into) {
  SDL_Surface* frame = options_.target;
  if (!drewFrame_ || !frame || !isXrgb(frame->format->format) || SDL_LockSurface(frame) != 0) {
    return false;
  }
  const auto width = static_cast<std::size_t>(frame->w);
  into.width = frame->w;
  into.height = frame->h;
  const std::size_t size = width * static_cast<std::size_t>(frame->h);
  if (into.xrgb.size() != size && static_cast<std::size_t>(frame->pitch) == width * 4) {
    // A fresh buffer is filled once, not zeroed first.
    const auto* first = static_cast<const std::uint32_t*>(frame->pixels);
    into.xrgb.assign(first, first + size);
  } else {
    into.xrgb.resize(size);
    const auto* row = static_cast<const std::uint8_t*>(frame->pixels);
    for (int y = 0; y < frame->h; ++y, row += frame->pitch) {
      std::memcpy(into.xrgb.data() + width * static_cast<std::size_t>(y), row, width * 4);
    }
  }
  SDL_UnlockSurface(frame);
  return true;
}

void SdlRenderer::SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

SDL_Surface* SdlRenderer::readPixels(int width, int height) {
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!shot) return nullptr;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) !=
      0) {
    reporter_.report(LogLevel::error,
                     std::string("renderer: cannot read pixels: ") + SDL_GetError());
    SDL_FreeSurface(shot);
    return nullptr;
  }
  return shot;
}

// A window of another size than the design area is scaled back to it, so captures have one
// size whatever the window's.
bool SdlRenderer::writeAtDesignSize(SDL_Surface* frame, const std::string& path) {
  const int width = static_cast<int>(options_.design.width);
  const int height = static_cast<int>(options_.design.height);
  if (frame->w == width && frame->h == height) return writeSurface(frame, path);
  std::unique_ptr<SDL_Surface, SurfaceFree> scaled(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
  if (!scaled || SDL_BlitScaled(frame, nullptr, scaled.get(), nullptr) != 0) return false;
  return writeSurface(scaled.get(), path);
}

// The frame's pixels written whole as PNG: 32-bit pixels 0xXXRRGGBB encoded as they lie, any
// other format converted to RGBA first; a failure is reported.
bool SdlRenderer::writeSurface(SDL_Surface* frame, const std::string& path) {
  written_.reset();
  const Uint32 format = frame->format->format;
  std::string error;
  bool ok = false;
  if (isXrgb(format)) {
    if (SDL_LockSurface(frame) != 0) {
      reporter_.report(LogLevel::error,
                       std::string("renderer: cannot read a frame: ") + SDL_GetError());
      return false;
    }
    const auto* xrgb = static_cast<const std::uint32_t*>(frame->pixels);
    const auto pitch = static_cast<std::size_t>(frame->pitch);
    ok = writeEncodedPng(path, encoder_.encodeXrgb(xrgb, frame->w, frame->h, pitch), frame->w,
                         frame->h, error);
    if (ok) keepWritten(path, xrgb, frame->w, frame->h, pitch);
    SDL_UnlockSurface(frame);
  } else {
    Image image;
    image.width = frame->w;
    image.height = frame->h;
    image.rgba.resize(static_cast<std::size_t>(frame->w) * static_cast<std::size_t>(frame->h) * 4);
    if (SDL_ConvertPixels(frame->w, frame->h, format, frame->pixels, frame->pitch,
                          SDL_PIXELFORMAT_RGBA32, image.rgba.data(), frame->w * 4) != 0) {
      reporter_.report(LogLevel::error,
                       std::string("renderer: cannot convert a frame: ") + SDL_GetError());
      return false;
    }
    ok = writeEncodedPng(path, encoder_.encode(image), frame->w, frame->h, error);
  }
  if (!ok) reporter_.report(LogLevel::error, "renderer: cannot write a frame: " + error);
  return ok;
}

}  // namespace stage::sdl
