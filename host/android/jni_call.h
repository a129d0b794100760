#pragma once
// One call of a static Java method from the game's thread: the thread's environment (attached
// for the call's length when it was not), the class and the method looked up by name and
// descriptor, and every Java exception cleared, so the host's machine is left as clean as it
// was found. A call made while the caller already has an exception pending is not made (JNI
// allows no calls then) and leaves that exception as it was.
//
//   JniCall call(vm, "org/example/AppActivity", "showAd", "(I)V");
//   if (call) call.env()->CallStaticVoidMethod(call.type(), call.id(), 1), call.threw();

#include <jni.h>

#include <string>

#include "activity_methods.h"
#include "jni_thread_env.h"

namespace stage::android {

// True when an exception was pending; it is cleared.
bool clearException(JNIEnv* env);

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

// A Java string of UTF-8 `text`; bytes that are not UTF-8 become U+FFFD (JNI's own UTF
// functions take only modified UTF-8, and a checked machine aborts on anything else). Null,
// with no exception left, when the machine has no memory for it.
jstring newJavaString(JNIEnv* env, const std::string& text);
// The UTF-8 of a Java string (a lone surrogate becomes U+FFFD); empty for null or when it
// cannot be read.
std::string copyOf(JNIEnv* env, jstring text);

class JniCall {
 public:
  JniCall(JavaVM* vm, const std::string& className, const char* method, const char* descriptor);
  JniCall(JavaVM* vm, const std::string& className, const JavaMethod& method)
      : JniCall(vm, className, method.name, method.descriptor) {}
  JniCall(const JniCall&) = delete;
  JniCall& operator=(const JniCall&) = delete;
  // False when the class or the method is missing, or no call can be made on this thread.
  explicit operator bool() const { return id_ != nullptr; }
  JNIEnv* env() const { return env_; }
  jclass type() const { return type_.get(); }
  jmethodID id() const { return id_; }
  // After the call: true when it threw (the exception is cleared).
  bool threw() const { return clearException(env_); }

 private:
  ThreadEnv thread_;
  JNIEnv* env_;
  Local<jclass> type_;
  jmethodID id_ = nullptr;
};

}  // namespace stage::android
