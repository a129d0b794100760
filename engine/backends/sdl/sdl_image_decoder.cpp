// SdlImageDecoder: IMG_Load and a conversion to RGBA, after the header said the picture is a PNG
// or JPEG that fits in a texture (a header can claim any size: it is read before decoding).

#include "sdl/sdl_image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "stage/picture_header.h"

namespace stage::sdl {

std::optional<Size> SdlImageDecoder::size(const std::string& path) {
  const auto header = readPictureFileSize(path);
  if (!header || !fitsInATexture(*header)) return header;
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) return std::nullopt;
  const Size s{static_cast<float>(surface->w), static_cast<float>(surface->h)};
  SDL_FreeSurface(surface);
  return s;
}

std::optional<Image> SdlImageDecoder::decode(const std::string& path) {
  const auto header = readPictureFileSize(path);
  if (!header || !fitsInATexture(*header)) return std::nullopt;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return std::nullopt;
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  image.rgba.resize(row * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace stage::sdl
