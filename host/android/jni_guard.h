#pragma once
// The body of a native method, run so that nothing crosses back into the Java machine: a C++
// exception is caught, and a Java exception a JNI step left pending is cleared; either is
// written to the platform log ("6/stablestyle: nativeFrame failed: ...") and the method
// answers `failure`.

#include <jni.h>

#include <exception>
#include <string>

#include "jni_call.h"
#include "platform_log.h"

namespace stage::android {

template <typename Result, typename Body>
Result guarded(JNIEnv* env, const char* method, Result failure, Body&& body) {
  Result result = failure;
  std::string error;
  try {
    result = body();
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "an exception that is not a std::exception";
  }
  if (env && clearException(env)) {
    error += error.empty() ? "a Java exception was left pending" : " (and a Java exception)";
  }
  if (error.empty()) return result;
  const std::string line = std::string(method) + " failed: " + error;
  writePlatformLog(kLogError, "stablestyle", line.c_str());
  return failure;
}

}  // namespace stage::android
