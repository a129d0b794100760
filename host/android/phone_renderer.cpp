/*
 * Draws each frame with GL ES, then passes its web views on with the output size, so they are
 * placed on the same surface.
 */
#include "phone_renderer.h"

#include <thread>

namespace stage::android {

namespace {
constexpr Size kDesign{960, 640};
}  // namespace

// gles_ is built from *decoder_, so decoder_ must stay declared before it in the class.
PhoneRenderer::PhoneRenderer(std::unique_ptr<ImageDecoder> decoder, JavaVM* vm,
                             const std::string& activityClass)
    : decoder_(std::move(decoder)),
      gles_(*decoder_,
            {.design = kDesign,
             .smoothScaling = true,
             .webViewPlaceholders = false,
             .decodeWorkers = DecodePool::workersFor(std::thread::hardware_concurrency())}),
      webViews_(vm, activityClass) {}

void PhoneRenderer::renderFrame(const DrawList& list) {
  gles_.renderFrame(list);
  const Size output = gles_.outputSize();
  webViews_.present(list.webViews(), kDesign, static_cast<int>(output.width),
                    static_cast<int>(output.height));
}

}  // namespace stage::android
