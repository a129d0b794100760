#pragma once
// The web view of the phone: the host activity shows the page over its GL surface, at the
// place and size the web-view node has in the frame, through
//   static void showWebView(String url, int left, int top, int width, int height)
//   static void removeWebView()
// (pixels of the surface, origin top left; a show replaces any page shown before). Each frame
// drawn hands its panels here: a page that appears is shown, one that moves or changes address
// is shown again, and one that is gone (the privacy pop-up's cross removes its node) is
// removed. The host shows one page at a time: of several panels the last drawn, the topmost, is
// the one shown.

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "stage/draw_list.h"

namespace stage::android {

class JniWebViews {
 public:
  JniWebViews(JavaVM* vm, std::string activityClass)
      : vm_(vm), activity_(std::move(activityClass)) {}
  // Removes a page still shown.
  ~JniWebViews();
  JniWebViews(const JniWebViews&) = delete;
  JniWebViews& operator=(const JniWebViews&) = delete;

  // The panels of a frame drawn on a surface of `width` x `height` pixels; `design` is the
  // size of the design area.
  void present(const std::vector<WebViewPanel>& panels, Size design, int width, int height);

  struct Shown {
    std::string url;
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Shown&) const = default;
  };
  const std::optional<Shown>& shown() const { return shown_; }

 private:
  void show(const Shown& page);
  void remove();
  JavaVM* vm_;
  std::string activity_;
  std::optional<Shown> shown_;
};

}  // namespace stage::android
