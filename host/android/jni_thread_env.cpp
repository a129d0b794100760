// Per-call thread attachment: a thread the machine does not know is attached for one call
// and detached after it, so no thread ends while still attached.

#include "jni_thread_env.h"

namespace stage::android {

namespace {
constexpr jint kVersion = JNI_VERSION_1_6;

jint attach(JavaVM* vm, JNIEnv** env) {
#ifdef __ANDROID__
  return vm->AttachCurrentThread(env, nullptr);
#else
  return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
#endif
}
}  // namespace

ThreadEnv::ThreadEnv(JavaVM* vm) : vm_(vm) {
  if (!vm_) return;
  void* env = nullptr;
  const jint state = vm_->GetEnv(&env, kVersion);
  if (state == JNI_OK) {
    env_ = static_cast<JNIEnv*>(env);
  } else if (state == JNI_EDETACHED && attach(vm_, &env_) == JNI_OK) {
    attached_ = true;
  } else {
    env_ = nullptr;
  }
}

ThreadEnv::~ThreadEnv() {
  if (attached_) vm_->DetachCurrentThread();
}

}  // namespace stage::android
