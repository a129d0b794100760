/*
 * Returns a new decoder owned by the caller; STAGE_PHONE_SDL_IMAGE settles its type when the
 * library is built.
 */
#include "phone_decoder.h"

#if defined(STAGE_PHONE_SDL_IMAGE)
#include "sdl/sdl_image_decoder.h"
#else
#include "png/png_file_decoder.h"
#endif

namespace stage::android {

std::unique_ptr<ImageDecoder> makePhoneDecoder() {
#if defined(STAGE_PHONE_SDL_IMAGE)
  return std::make_unique<sdl::SdlImageDecoder>();
#else
  return std::make_unique<png::PngFileDecoder>();
#endif
}

}  // namespace stage::android
