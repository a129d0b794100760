#pragma once
// The UrlOpener of the phone: a link goes to the host activity's
//   static boolean openURL(String url)
// which starts an intent to view it (the store for "market://" links); its answer is the
// result. A missing method, or one that throws, opens nothing and answers false.

#include <jni.h>

#include <string>

#include "stage/ports.h"

namespace stage::android {

class JniUrlOpener : public UrlOpener {
 public:
  JniUrlOpener(JavaVM* vm, std::string activityClass)
      : vm_(vm), activity_(std::move(activityClass)) {}
  bool open(const std::string& url) override;

 private:
  JavaVM* vm_;
  std::string activity_;
};

}  // namespace stage::android
