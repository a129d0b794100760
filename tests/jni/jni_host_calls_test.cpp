// The JNI host calls against a real Java machine started in this process, with the stand-in
// host activity class compiled by the build (org/stablestyle/test/HostActivity).

#include "jni_host_calls.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Under AddressSanitizer: the machine uses SIGSEGV for its own null checks, so the sanitizer
// must leave that signal to it, and the machine's own allocations are not leaks of ours.
extern "C" const char* __asan_default_options() {
  return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace {

constexpr const char* kHost = "org/stablestyle/test/HostActivity";

// What the machine printed (its JNI checks' warnings among it).
struct MachineOutput {
  std::mutex mutex;
  std::string text;
};

MachineOutput& machineOutput() {
  static MachineOutput output;
  return output;
}

jint JNICALL collectMachineOutput(FILE* stream, const char* format, va_list args) {
  char line[1024];
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(line, sizeof line, format, copy);
  va_end(copy);
  std::vfprintf(stream, format, args);
  std::lock_guard lock(machineOutput().mutex);
  machineOutput().text += line;
  return length;
}

std::string takeMachineOutput() {
  std::lock_guard lock(machineOutput().mutex);
  return std::exchange(machineOutput().text, {});
}

// One machine a process can have; made on first use and kept until the process ends.
JavaVM* sharedMachine() {
  static JavaVM* const machine = []() -> JavaVM* {
    std::string classPath = std::string("-Djava.class.path=") + STAGE_JNI_TEST_CLASSES;
    std::string checks = "-Xcheck:jni";  // the machine checks every JNI call of ours
    std::string noSignals = "-Xrs";
    std::string output = "vfprintf";
    JavaVMOption options[] = {{classPath.data(), nullptr},
                              {checks.data(), nullptr},
                              {noSignals.data(), nullptr},
                              {output.data(), reinterpret_cast<void*>(&collectMachineOutput)}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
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
  return vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

class JniHostCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vm_ = sharedMachine();
    ASSERT_NE(vm_, nullptr) << "cannot start a Java machine";
    env_ = envOf(vm_);
    ASSERT_NE(env_, nullptr);
    takeCalls();
    takeMachineOutput();
  }

  // Every test also holds the machine's checks to account: no exception left pending and no
  // warning about a JNI call made without checking for one.
  void TearDown() override {
    if (env_) {
      EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
    }
    const std::string printed = takeMachineOutput();
    EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
  }

  // The calls the stand-in recorded since the last look ("method argument" each).
  std::vector<std::string> takeCalls() { return lines(callTestString("takeCalls")); }

  void setUniqueId(const std::string& id) {
    jclass host = env_->FindClass(kHost);
    jmethodID set = env_->GetStaticMethodID(host, "setUniqueID", "(Ljava/lang/String;)V");
    jstring value = env_->NewStringUTF(id.c_str());
    env_->CallStaticVoidMethod(host, set, value);
    ASSERT_FALSE(env_->ExceptionCheck());
    env_->DeleteLocalRef(value);
    env_->DeleteLocalRef(host);
  }

  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
  stage::android::JniHostCalls host_{sharedMachine()};

 private:
  std::string callTestString(const char* method) {
    jclass host = env_->FindClass(kHost);
    jmethodID id = env_->GetStaticMethodID(host, method, "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env_->CallStaticObjectMethod(host, id));
    if (env_->ExceptionCheck()) {
      env_->ExceptionDescribe();
      ADD_FAILURE() << "the stand-in's " << method << " threw";
      return {};
    }
    const char* chars = env_->GetStringUTFChars(text, nullptr);
    std::string copy(chars);
    env_->ReleaseStringUTFChars(text, chars);
    env_->DeleteLocalRef(text);
    env_->DeleteLocalRef(host);
    return copy;
  }

  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};

using Calls = std::vector<std::string>;

TEST_F(JniHostCallsTest, VoidIntCallsArriveInOrderWithTheirArguments) {
  host_.callVoidInt(kHost, "loadAd", 2);
  host_.callVoidInt(kHost, "showAd", 1);
  host_.callVoidInt(kHost, "hideAd", 1);
  host_.callVoidInt(kHost, "showAd", -7);
  EXPECT_EQ(takeCalls(), (Calls{"loadAd 2", "showAd 1", "hideAd 1", "showAd -7"}));
}

TEST_F(JniHostCallsTest, StringCallReturnsTheHostsAnswer) {
  for (const std::string id : {"A1B2-C3D4", "gerät-7 ünïcode", "1234567890"}) {
    setUniqueId(id);
    EXPECT_EQ(host_.callString(kHost, "getUniqueID"), id);
  }
  EXPECT_EQ(takeCalls(), (Calls{"getUniqueID 0", "getUniqueID 0", "getUniqueID 0"}));
}

struct Missing {
  const char* what;
  const char* className;
  const char* method;
};

// Each target is skipped silently: nothing of the host runs and nothing is left pending.
TEST_F(JniHostCallsTest, MissingClassOrMethodIsSkippedSilently) {
  const Missing cases[] = {
      {"no such class", "org/stablestyle/test/NoSuchActivity", "loadAd"},
      {"class named with dots", "org.stablestyle.test.HostActivity", "loadAd"},
      {"empty class name", "", "loadAd"},
      {"no such method", kHost, "loadAdvert"},
      {"same name, other descriptor", kHost, "showBanner"},
      {"string method through the int call", kHost, "getUniqueID"},
  };
  for (const Missing& c : cases) {
    SCOPED_TRACE(c.what);
    host_.callVoidInt(c.className, c.method, 1);
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(takeCalls(), Calls{});
  }
  for (const auto* method : {"noSuchID", "loadAd", "showBanner"}) {
    SCOPED_TRACE(method);
    EXPECT_EQ(host_.callString(kHost, method), "");
    EXPECT_EQ(host_.callString("org/stablestyle/test/NoSuchActivity", method), "");
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(takeCalls(), Calls{});
  }
}

TEST_F(JniHostCallsTest, ExceptionThrownByTheHostIsCleared) {
  host_.callVoidInt(kHost, "failingAd", 3);
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_EQ(host_.callString(kHost, "failingID"), "");
  EXPECT_FALSE(env_->ExceptionCheck());
  // The machine is usable afterwards.
  host_.callVoidInt(kHost, "showAd", 1);
  EXPECT_EQ(takeCalls(), (Calls{"failingAd 3", "failingID 0", "showAd 1"}));
}

TEST_F(JniHostCallsTest, NullAnswerGivesAnEmptyString) {
  EXPECT_EQ(host_.callString(kHost, "nullID"), "");
  EXPECT_EQ(takeCalls(), Calls{"nullID 0"});
}

TEST_F(JniHostCallsTest, CallerExceptionPendingSkipsTheCallAndKeepsIt) {
  jclass error = env_->FindClass("java/lang/IllegalStateException");
  env_->ThrowNew(error, "the caller's own");
  env_->DeleteLocalRef(error);
  host_.callVoidInt(kHost, "loadAd", 1);
  EXPECT_EQ(host_.callString(kHost, "getUniqueID"), "");
  const bool stillPending = env_->ExceptionCheck();
  env_->ExceptionClear();
  EXPECT_TRUE(stillPending);
  EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(JniHostCallsTest, ThreadUnknownToTheMachineIsAttachedForTheCallOnly) {
  setUniqueId("from-a-thread");
  std::string answer;
  jint stateAfter = JNI_OK;
  std::thread worker([&] {
    host_.callVoidInt(kHost, "hideAd", 4);
    answer = host_.callString(kHost, "getUniqueID");
    void* env = nullptr;
    stateAfter = vm_->GetEnv(&env, JNI_VERSION_1_6);
  });
  worker.join();
  EXPECT_EQ(answer, "from-a-thread");
  EXPECT_EQ(stateAfter, JNI_EDETACHED);
  EXPECT_EQ(takeCalls(), (Calls{"hideAd 4", "getUniqueID 0"}));
}

}  // namespace
