#pragma once
// The host calls through JNI: static methods of a class of the host's virtual machine, named
// by class path ("org/example/AppActivity"). A missing class or method is skipped silently,
// and no call leaves a Java exception pending: one raised by a lookup or thrown by the host
// method is cleared. A call made while the caller already has an exception pending is
// skipped (JNI allows no calls then) and leaves that exception as it was.
// A thread that is not attached to the machine is attached for the call's length; classes
// then resolve through the system class loader, which on a phone knows no app classes, so
// the game calls from the thread the host runs it on.

#include <jni.h>

#include <string>

#include "stage/ports.h"

namespace stage::android {

class JniHostCalls : public HostCalls {
 public:
  explicit JniHostCalls(JavaVM* vm) : vm_(vm) {}
  // The machine of `env`; null when it cannot be had.
  static JavaVM* machineOf(JNIEnv* env);

  // Calls `static void method(int)`.
  void callVoidInt(const std::string& className, const std::string& method, int arg) override;
  // Calls `static String method()`; empty when the method is missing, throws or answers null.
  std::string callString(const std::string& className, const std::string& method) override;

 private:
  JavaVM* vm_;
};

}  // namespace stage::android
