#pragma once
// The stand-in activity (org/stablestyle/app/AppActivity) driven from a test: it loads
// libstablestyle.so in the shared Java machine and calls the library as an activity's life
// would; what the library called back (takeCalls) and traced (takeTrace) is read back. Every
// test also holds the machine's checks (-Xcheck:jni) to account: no exception left pending and
// no warning printed.

#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

#include "java_machine.h"
#include "support/temp_dir.h"
#include "support/trace_recorder.h"

namespace jnitest {

class PhoneActivity : public ::testing::Test {
 protected:
  static constexpr const char* kActivity = "org/stablestyle/app/AppActivity";
  static constexpr int kFramesPerSecond = 30;

  void SetUp() override {
    JavaVM* vm = sharedMachine();
    ASSERT_NE(vm, nullptr) << "cannot start a Java machine";
    env_ = envOf(vm);
    ASSERT_NE(env_, nullptr);
    activity_ = env_->FindClass(kActivity);
    ASSERT_NE(activity_, nullptr);
    takeMachineOutput();
  }

  void TearDown() override {
    if (env_ && activity_) {
      callVoid("onDestroy");
      EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
      env_->DeleteLocalRef(activity_);
    }
    const std::string printed = takeMachineOutput();
    EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
  }

  // onCreate: the library loaded and its entry point called; what it wrote to stderr.
  std::string create() {
    testing::internal::CaptureStderr();
    callVoid("onCreate");
    return testing::internal::GetCapturedStderr();
  }

  bool surfaceCreated() {
    jmethodID id = env_->GetStaticMethodID(activity_, "onSurfaceCreated",
                                           "(Ljava/lang/String;Ljava/lang/String;)Z");
    jstring assets = env_->NewStringUTF(STAGE_ASSET_ROOT);
    jstring data = env_->NewStringUTF(data_.path().c_str());
    const bool started = env_->CallStaticBooleanMethod(activity_, id, assets, data);
    env_->DeleteLocalRef(assets);
    env_->DeleteLocalRef(data);
    return !failed() && started;
  }

  void surfaceChanged(int width, int height) {
    jmethodID id = env_->GetStaticMethodID(activity_, "onSurfaceChanged", "(II)V");
    env_->CallStaticVoidMethod(activity_, id, width, height);
    failed();
  }

  int drawFrames(int count) {
    jmethodID id = env_->GetStaticMethodID(activity_, "onDrawFrames", "(I)I");
    const int drawn = env_->CallStaticIntMethod(activity_, id, count);
    return failed() ? -1 : drawn;
  }

  // phase 0 began, 1 moved, 2 ended, 3 cancelled; design points.
  void touch(int phase, float x, float y) {
    jmethodID id = env_->GetStaticMethodID(activity_, "onTouch", "(IFF)V");
    env_->CallStaticVoidMethod(activity_, id, phase, x, y);
    failed();
  }

  void callVoid(const char* method) {
    jmethodID id = env_->GetStaticMethodID(activity_, method, "()V");
    env_->CallStaticVoidMethod(activity_, id);
    failed();
  }

  std::string runningScene() { return callStaticString(env_, kActivity, "runningScene"); }
  std::vector<std::string> takeCalls() {
    return lines(callStaticString(env_, kActivity, "takeCalls"));
  }
  std::vector<stagetest::TraceRecord> takeTrace() {
    std::vector<stagetest::TraceRecord> events;
    for (const std::string& line : lines(callStaticString(env_, kActivity, "takeTrace"))) {
      events.push_back(stagetest::recordOfLine(line));
    }
    return events;
  }

  bool failed() {
    if (!env_->ExceptionCheck()) return false;
    env_->ExceptionDescribe();
    ADD_FAILURE() << "the activity threw";
    return true;
  }

  JNIEnv* env_ = nullptr;
  jclass activity_ = nullptr;
  stagetest::TempDir data_;
};

inline bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The calls of `calls` that start with `method` and a space (or are `method` alone).
inline std::vector<std::string> callsOf(const std::vector<std::string>& calls,
                                        const std::string& method) {
  std::vector<std::string> out;
  for (const std::string& c : calls) {
    if (c == method || c.rfind(method + " ", 0) == 0) out.push_back(c);
  }
  return out;
}

}  // namespace jnitest
