// Each call looks the class and the static method up, calls it and releases its local
// references (JniCall); every Java exception is cleared.

#include "jni_host_calls.h"

#include "jni_call.h"

namespace stage::android {

namespace {
constexpr const char* kVoidIntSignature = "(I)V";
constexpr const char* kStringSignature = "()Ljava/lang/String;";
}  // namespace

JavaVM* JniHostCalls::machineOf(JNIEnv* env) {
  JavaVM* vm = nullptr;
  if (!env || env->GetJavaVM(&vm) != JNI_OK) return nullptr;
  return vm;
}

void JniHostCalls::callVoidInt(const std::string& className, const std::string& method, int arg) {
  const JniCall call(vm_, className, method.c_str(), kVoidIntSignature);
  if (!call) return;
  call.env()->CallStaticVoidMethod(call.type(), call.id(), static_cast<jint>(arg));
  call.threw();
}

std::string JniHostCalls::callString(const std::string& className, const std::string& method) {
  const JniCall call(vm_, className, method.c_str(), kStringSignature);
  if (!call) return {};
  const Local<jstring> answer(
      call.env(), static_cast<jstring>(call.env()->CallStaticObjectMethod(call.type(), call.id())));
  if (call.threw() || !answer) return {};
  return copyOf(call.env(), answer.get());
}

}  // namespace stage::android
