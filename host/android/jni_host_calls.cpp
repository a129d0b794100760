// Each call looks the class and the static method up, calls it and releases its local
// references; every step that can raise a Java exception is followed by a check that clears
// it, so the host's machine is left as clean as it was found.

#include "jni_host_calls.h"

#include "jni_thread_env.h"

namespace stage::android {

namespace {

constexpr const char* kVoidIntSignature = "(I)V";
constexpr const char* kStringSignature = "()Ljava/lang/String;";

// True when an exception was pending; it is cleared.
bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// A local reference, deleted at the end of its scope.
template <typename T>
class Local {
 public:
  Local(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~Local() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  Local(const Local&) = delete;
  Local& operator=(const Local&) = delete;
  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  JNIEnv* env_;
  T ref_;
};

// The class and one static method of it; `id` is null when either is missing.
struct StaticMethod {
  StaticMethod(JNIEnv* env, const std::string& className, const std::string& method,
               const char* signature)
      : type(env, env->FindClass(className.c_str())) {
    if (clearException(env) || !type) return;
    id = env->GetStaticMethodID(type.get(), method.c_str(), signature);
    if (clearException(env)) id = nullptr;
  }
  Local<jclass> type;
  jmethodID id = nullptr;
};

// The environment to call through, or null when none can be had or the caller has an
// exception of its own pending.
JNIEnv* usable(const ThreadEnv& env) {
  JNIEnv* e = env.get();
  return e && !e->ExceptionCheck() ? e : nullptr;
}

std::string copyOf(JNIEnv* env, jstring text) {
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (clearException(env) || !chars) return {};
  std::string copy(chars);
  env->ReleaseStringUTFChars(text, chars);
  return copy;
}

}  // namespace

JavaVM* JniHostCalls::machineOf(JNIEnv* env) {
  JavaVM* vm = nullptr;
  if (!env || env->GetJavaVM(&vm) != JNI_OK) return nullptr;
  return vm;
}

void JniHostCalls::callVoidInt(const std::string& className, const std::string& method, int arg) {
  const ThreadEnv thread(vm_);
  JNIEnv* env = usable(thread);
  if (!env) return;
  const StaticMethod target(env, className, method, kVoidIntSignature);
  if (!target.id) return;
  env->CallStaticVoidMethod(target.type.get(), target.id, static_cast<jint>(arg));
  clearException(env);
}

std::string JniHostCalls::callString(const std::string& className, const std::string& method) {
  const ThreadEnv thread(vm_);
  JNIEnv* env = usable(thread);
  if (!env) return {};
  const StaticMethod target(env, className, method, kStringSignature);
  if (!target.id) return {};
  const Local<jstring> answer(
      env, static_cast<jstring>(env->CallStaticObjectMethod(target.type.get(), target.id)));
  if (clearException(env) || !answer) return {};
  return copyOf(env, answer.get());
}

}  // namespace stage::android
