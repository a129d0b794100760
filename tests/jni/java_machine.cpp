/*
 * Starts one Java virtual machine for the whole test process, with JNI checking on, and collects
 * what it prints. The machine's print hook appends to a shared text under a mutex, and
 * takeMachineOutput() hands that text over and empties it. The other helpers find the calling
 * thread's JNIEnv, fetch strings from static Java methods and split text into lines.
 */
#include "java_machine.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <sstream>
#include <utility>

#include "jni_call.h"

// Under AddressSanitizer: the machine uses SIGSEGV for its own null checks, so the sanitizer
// must leave that signal to it, and the machine's own allocations are not leaks of ours.
extern "C" const char* __asan_default_options() {
  return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace jnitest {
namespace {

struct MachineOutput {
  std::mutex mutex;
  std::string text;
};

// The hook is a plain function with no context argument, so its buffer has to be reachable
// globally.
MachineOutput& machineOutput() {
  static MachineOutput output;
  return output;
}

jint JNICALL collectMachineOutput(FILE* stream, const char* format, va_list args) {
  char line[1024];
  va_list copy;
  // Formatting uses up a va_list, and the arguments are needed again for the stream below.
  va_copy(copy, args);
  const int length = std::vsnprintf(line, sizeof line, format, copy);
  va_end(copy);
  std::vfprintf(stream, format, args);
  std::lock_guard lock(machineOutput().mutex);
  // The kept text is cut at 1023 characters a call; the stream gets all of it.
  machineOutput().text += line;
  return length;
}

}  // namespace

JavaVM* sharedMachine() {
  // The static runs its initialiser once, so a failed start is remembered as null and not tried
  // again.
  static JavaVM* const machine = []() -> JavaVM* {
    std::string classPath = std::string("-Djava.class.path=") + STAGE_JNI_TEST_CLASSES;
    // STABLESTYLE_PHONE_LIBRARY_DIR plays another build of the library (the phone's own
    // configuration, scripts/check-phone-build.sh) through the same tests.
    const char* otherLibrary = std::getenv("STABLESTYLE_PHONE_LIBRARY_DIR");
    std::string libraryPath = std::string("-Djava.library.path=") +
                              (otherLibrary != nullptr ? otherLibrary : STAGE_PHONE_LIBRARY_DIR);
    std::string checks = "-Xcheck:jni";  // the machine checks every JNI call of ours
    std::string noSignals = "-Xrs";
    std::string output = "vfprintf";
    // The options point into the strings above, which must live until JNI_CreateJavaVM returns.
    JavaVMOption options[] = {{classPath.data(), nullptr},
                              {libraryPath.data(), nullptr},
                              {checks.data(), nullptr},
                              {noSignals.data(), nullptr},
                              {output.data(), reinterpret_cast<void*>(&collectMachineOutput)}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the machine doesn't know makes the start fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return vm;
  }();
  return machine;
}

JNIEnv* envOf(JavaVM* vm) {
  void* env = nullptr;
  // Null for a thread that is not attached to the machine; it is not attached here.
  return vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

std::string takeMachineOutput() {
  std::lock_guard lock(machineOutput().mutex);
  return std::exchange(machineOutput().text, {});
}

std::string callStaticString(JNIEnv* env, const char* className, const char* method) {
  jclass host = env->FindClass(className);
  jmethodID id = env->GetStaticMethodID(host, method, "()Ljava/lang/String;");
  auto text = static_cast<jstring>(env->CallStaticObjectMethod(host, id));
  if (env->ExceptionCheck()) {
    // ExceptionDescribe also clears the pending exception, so later JNI calls are allowed again.
    env->ExceptionDescribe();
    ADD_FAILURE() << className << "." << method << " threw";
    return {};
  }
  std::string copy = stage::android::copyOf(env, text);
  env->DeleteLocalRef(text);
  env->DeleteLocalRef(host);
  return copy;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // Empty lines inside the text are kept, but a final newline adds none: "a\n\nb\n" gives "a", ""
  // and "b".
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace jnitest
