#pragma once
// The Java machine of the JNI tests: one a process, started on first use with the test
// classes on its class path and the phone build's library on its library path, every JNI call
// checked (-Xcheck:jni). What it prints is kept for the tests to read.

#include <jni.h>

#include <string>
#include <vector>

namespace jnitest {

// Null when no machine can be started.
JavaVM* sharedMachine();
// The calling thread's environment; null when it is not attached.
JNIEnv* envOf(JavaVM* vm);
// What the machine printed since the last call (its JNI checks' warnings among it).
std::string takeMachineOutput();

// Calls `static String method()` of `className`; fails the test and gives "" when it throws.
std::string callStaticString(JNIEnv* env, const char* className, const char* method);
// The lines of `text`.
std::vector<std::string> lines(const std::string& text);

}  // namespace jnitest
