#pragma once
// The JNI environment of the calling thread, attaching the thread to the machine for the
// lifetime of this object when it was not attached already.

#include <jni.h>

namespace stage::android {

class ThreadEnv {
 public:
  explicit ThreadEnv(JavaVM* vm);
  ~ThreadEnv();
  ThreadEnv(const ThreadEnv&) = delete;
  ThreadEnv& operator=(const ThreadEnv&) = delete;
  // Null when the thread has no environment and cannot be attached.
  JNIEnv* get() const { return env_; }

 private:
  JavaVM* vm_;
  JNIEnv* env_ = nullptr;
  bool attached_ = false;
};

}  // namespace stage::android
