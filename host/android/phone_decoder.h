#pragma once
// The picture decoder of the phone library: the one place that chooses it.
//   - with SDL2_image (STAGE_PHONE_SDL_IMAGE: the desktop build, or a phone project that builds
//     SDL2 and SDL2_image for its ABI), SdlImageDecoder: libdeflate for the PNG files it takes,
//     SDL2_image for the rest (other PNG variants, JPEG);
//   - without, PngFileDecoder: libdeflate alone, which takes every picture of the asset pack; a
//     picture it leaves (a JPEG, say) is not drawn and is reported.

#include <memory>

#include "stage/ports.h"

namespace stage::android {

std::unique_ptr<ImageDecoder> makePhoneDecoder();

}  // namespace stage::android
