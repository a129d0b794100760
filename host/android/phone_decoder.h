#pragma once
// The picture decoder of the phone library: the one place that chooses it.
//   - with SDL2_image (STAGE_PHONE_SDL_IMAGE: the desktop build, or a phone project that builds
//     SDL2 and SDL2_image for its ABI), SdlImageDecoder: sizes and RGBA pixels;
//   - without, the header reader: sizes only, so the renderer draws no picture and reports
//     each one it cannot use.

#include <memory>

#include "stage/ports.h"

namespace stage::android {

std::unique_ptr<ImageDecoder> makePhoneDecoder();

}  // namespace stage::android
