#pragma once
// The pixels of the framebuffer bound in the current GL ES context, read with glReadPixels and
// turned into an Image: rows from the top (GL's run from the bottom), alpha 255.

#include "stage/ports.h"

namespace stage::gles {

Image readFramebuffer(int width, int height);

}  // namespace stage::gles
