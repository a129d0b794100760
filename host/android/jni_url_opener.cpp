/*
 * Passes a link to the host activity as a Java string and reports success only when the call
 * neither throws nor answers false.
 */
#include "jni_url_opener.h"

#include "jni_call.h"

namespace stage::android {

bool JniUrlOpener::open(const std::string& url) {
  const JniCall call(vm_, activity_, host_method::kOpenUrl);
  if (!call) return false;
  const Local<jstring> link(call.env(), newJavaString(call.env(), url));
  if (!link) return false;
  const jboolean opened = call.env()->CallStaticBooleanMethod(call.type(), call.id(), link.get());
  return !call.threw() && opened == JNI_TRUE;
}

}  // namespace stage::android
