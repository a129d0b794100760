/*
 * Reduces the web-view panels of a frame to at most one page on the host activity. present()
 * places the last panel in surface pixels and compares it with shown_, so the host is called only
 * when the address or the box changes. show() and remove() both keep shown_ in step with what was
 * last asked for.
 */
#include "jni_web_views.h"

#include <cmath>

#include "jni_call.h"

namespace stage::android {

namespace {

int rounded(float v) { return static_cast<int>(std::lround(v)); }

// The panel's box in pixels of the surface, rows from the top.
JniWebViews::Shown placed(const WebViewPanel& panel, Size design, int width, int height) {
  const float sx = static_cast<float>(width) / design.width;
  const float sy = static_cast<float>(height) / design.height;
  const Rect& f = panel.frame;
  const int left = rounded(f.minX() * sx), right = rounded(f.maxX() * sx);
  // Design y grows upwards and rows grow downwards: with a height of 640 on 1280 pixels, a maxY of
  // 600 gives row 80.
  const int top = rounded((design.height - f.maxY()) * sy);
  const int bottom = rounded((design.height - f.minY()) * sy);
  return {panel.url, left, top, right - left, bottom - top};
}

}  // namespace

JniWebViews::~JniWebViews() {
  if (shown_) remove();
}

void JniWebViews::present(const std::vector<WebViewPanel>& panels, Size design, int width,
                          int height) {
  std::optional<Shown> wanted;
  if (!panels.empty()) wanted = placed(panels.back(), design, width, height);
  if (wanted == shown_) return;
  if (wanted) {
    show(*wanted);
  } else {
    remove();
  }
}

void JniWebViews::show(const Shown& page) {
  // Recorded even if the call below cannot be made, so an unchanged page is not asked for again on
  // each frame.
  shown_ = page;
  const JniCall call(vm_, activity_, host_method::kShowWebView);
  if (!call) return;
  const Local<jstring> url(call.env(), newJavaString(call.env(), page.url));
  if (!url) return;
  call.env()->CallStaticVoidMethod(call.type(), call.id(), url.get(), page.left, page.top,
                                   page.width, page.height);
  call.threw();
}

void JniWebViews::remove() {
  shown_.reset();
  const JniCall call(vm_, activity_, host_method::kRemoveWebView);
  if (!call) return;
  call.env()->CallStaticVoidMethod(call.type(), call.id());
  call.threw();
}

}  // namespace stage::android
