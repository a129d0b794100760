// SdlImageDecoder: the header reader for sizes; the libdeflate PNG decoder for the PNG files it
// takes, else IMG_Load and one conversion to RGBA, for pixels of a PNG or JPEG whose header
// says it fits in a texture.

#include "sdl/sdl_image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "headless/headless_platform.h"
#include "png/png_file_decoder.h"
#include "stage/opaque_interior.h"
#include "stage/picture_file.h"

namespace stage::sdl {

namespace {

// Copies `surface` into `image` as RGBA32, its pixels read under `lock`; false when SDL cannot
// lock or convert it.
bool copyAsRgba(SDL_Surface* surface, Image& image, SdlImageDecoder::SurfaceLock lock) {
  image.width = surface->w;
  image.height = surface->h;
  const int pitch = surface->w * 4;
  image.rgba.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(surface->h));
  if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) {
    if (lock(surface) != 0) return false;
    const int rc =
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                          surface->pitch, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), pitch);
    SDL_UnlockSurface(surface);
    return rc == 0;
  }
  // Palettes (and colour keys) go through a surface blit, which SDL_ConvertPixels cannot do.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  if (lock(rgba) != 0) {
    SDL_FreeSurface(rgba);
    return false;
  }
  const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    std::copy_n(pixels + static_cast<std::ptrdiff_t>(rgba->pitch) * y, pitch,
                image.rgba.data() + static_cast<std::ptrdiff_t>(pitch) * y);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

// Whether `surface` can hold translucent pixels at all (an alpha channel, a palette that may
// carry alpha, or a colour key).
bool mayBeTranslucent(SDL_Surface* surface) {
  Uint32 key = 0;
  return surface->format->Amask != 0 || surface->format->palette != nullptr ||
         SDL_GetColorKey(surface, &key) == 0;
}

}  // namespace

SdlImageDecoder::SdlImageDecoder(Png png, SurfaceLock lock)
    : png_(png), lock_(lock ? lock : SDL_LockSurface) {}

std::optional<Size> SdlImageDecoder::size(const std::string& path) {
  const std::optional<Size> header = headless::PictureSizeReader().size(path);
  if (!header || endsLikeAWholePicture(path)) return header;
  // Too large for a texture: refused on the header's word, never decoded to check it.
  if (!fitsInATexture(*header)) return header;
  // A cut file, or one of another format: only decoding tells whether it is a picture.
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) return std::nullopt;
  const Size decoded{static_cast<float>(surface->w), static_cast<float>(surface->h)};
  SDL_FreeSurface(surface);
  return decoded;
}

std::optional<Image> SdlImageDecoder::decode(const std::string& path) {
  // The libdeflate decoder checks what the header check below does (a size that fits in a
  // texture, before anything is decoded; a whole file, every chunk up to its end) as it goes.
  if (png_ == Png::libdeflate) {
    if (auto image = png::decodePngFile(path)) return image;
  }
  // A header can claim any size: nothing larger than a texture is decoded.
  const auto header = size(path);
  if (!header || !fitsInATexture(*header)) return std::nullopt;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return std::nullopt;
  Image image;
  const bool ok = copyAsRgba(loaded, image, lock_);
  const bool translucent = mayBeTranslucent(loaded);
  SDL_FreeSurface(loaded);
  if (!ok) return std::nullopt;
  if (translucent) {
    markOpaqueInterior(image);
  } else {
    markWhollyOpaque(image);
  }
  return image;
}

}  // namespace stage::sdl
