// The phone build's library in a real Java machine: the stand-in activity
// (org/stablestyle/app/AppActivity) loads libstablestyle.so with System.loadLibrary, calls
// its native entry point and runs the launch headless on the built asset pack, frame by frame
// as an activity's render loop would, with the host calls going back into Java.

#include <gtest/gtest.h>
#include <jni.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "java_machine.h"
#include "sqlite/sqlite_settings_store.h"
#include "support/temp_dir.h"

namespace {

// Drives a Java activity class through static JNI calls and checks what it reports about the
// launch. A test calls create() first, then surfaceCreated() with the asset root and a temporary
// data directory, then drawFrames() to move time on. Results come back as the running scene's
// name, a list of host calls and trace lines parsed as JSON. The fixture's JNI environment and
// class reference serve the whole test, and TearDown calls onDestroy before it lets the class go.
constexpr const char* kActivity = "org/stablestyle/app/AppActivity";
constexpr int kFramesPerSecond = 30;

class PhoneLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    JavaVM* vm = jnitest::sharedMachine();
    ASSERT_NE(vm, nullptr) << "cannot start a Java machine";
    env_ = jnitest::envOf(vm);
    ASSERT_NE(env_, nullptr);
    activity_ = env_->FindClass(kActivity);
    ASSERT_NE(activity_, nullptr);
    // Throws away what the shared machine has printed so far, so that TearDown judges the output
    // of this test alone.
    jnitest::takeMachineOutput();
  }

  void TearDown() override {
    // TearDown runs even when an ASSERT stopped SetUp, so either pointer may still be null here.
    if (env_ && activity_) {
      callVoid("onDestroy");
      EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
      env_->DeleteLocalRef(activity_);
    }
    const std::string printed = jnitest::takeMachineOutput();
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
    // DeleteLocalRef may be called while a Java exception is pending, so the strings are freed
    // before failed() looks at the outcome.
    env_->DeleteLocalRef(assets);
    env_->DeleteLocalRef(data);
    // failed() comes first so that an exception is reported and cleared whatever the returned flag
    // says.
    return !failed() && started;
  }

  int drawFrames(int count) {
    jmethodID id = env_->GetStaticMethodID(activity_, "onDrawFrames", "(I)I");
    const int drawn = env_->CallStaticIntMethod(activity_, id, count);
    // -1 can't equal a requested frame count, so a caller that compares the two fails as well.
    return failed() ? -1 : drawn;
  }

  void callVoid(const char* method) {
    jmethodID id = env_->GetStaticMethodID(activity_, method, "()V");
    env_->CallStaticVoidMethod(activity_, id);
    failed();
  }

  std::string runningScene() { return jnitest::callStaticString(env_, kActivity, "runningScene"); }
  std::vector<std::string> takeCalls() {
    return jnitest::lines(jnitest::callStaticString(env_, kActivity, "takeCalls"));
  }
  std::vector<nlohmann::json> takeTrace() {
    std::vector<nlohmann::json> events;
    for (const std::string& line :
         jnitest::lines(jnitest::callStaticString(env_, kActivity, "takeTrace"))) {
      events.push_back(nlohmann::json::parse(line));
    }
    return events;
  }

  bool failed() {
    if (!env_->ExceptionCheck()) return false;
    // Prints the exception and, as a side effect, clears it; other JNI calls are not allowed while
    // it is pending.
    env_->ExceptionDescribe();
    ADD_FAILURE() << "the activity threw";
    return true;
  }

  JNIEnv* env_ = nullptr;
  jclass activity_ = nullptr;
  stagetest::TempDir data_;
};

std::vector<std::string> scenesOf(const std::vector<nlohmann::json>& trace) {
  std::vector<std::string> names;
  for (const auto& e : trace) {
    if (e["ev"] == "scene") names.push_back(e["name"]);
  }
  return names;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(PhoneLibrary, LaunchRunsFromTheEntryPointThroughTheSplashToTheMainMenu) {
  EXPECT_NE(create().find("3/main: appInit\n"), std::string::npos);
  ASSERT_TRUE(surfaceCreated());
  EXPECT_EQ(runningScene(), "Splash");

  // 150 frames stand for 5 s, well past the change of scene at 3.5 s.
  ASSERT_EQ(drawFrames(5 * kFramesPerSecond), 5 * kFramesPerSecond);
  EXPECT_EQ(runningScene(), "MainMenu");
  const std::vector<nlohmann::json> trace = takeTrace();
  EXPECT_EQ(scenesOf(trace), (std::vector<std::string>{"Splash", "MainMenu"}));
  for (const auto& e : trace) EXPECT_NE(e["ev"], "missing") << e.dump();
  // The main menu asks the host for the banner ad, through JNI into the activity.
  EXPECT_TRUE(contains(takeCalls(), "showAd 1"));
}

TEST_F(PhoneLibrary, LaunchClearsTheFourFlagsInItsStoreBeforeAnyFeedRequest) {
  const std::vector<std::string> flags = {"downloadBigBanner", "downloadmoreapps", "dDone",
                                          "exitVisible"};
  {
    // Leaves the flags true in the directory the activity is given next; the block destroys this
    // store before the launch starts.
    stage::sqlite::SqliteSettingsStore previousRun(data_.path());
    for (const std::string& key : flags) previousRun.set(key, true);
  }
  create();
  ASSERT_TRUE(surfaceCreated());

  std::vector<std::string> clearedFirst;
  for (const auto& e : takeTrace()) {
    // A flag cleared after the first request must not count, so the scan ends there.
    if (e["ev"] == "http") break;
    if (e["ev"] == "store" && e["value"] == false) clearedFirst.push_back(e["key"]);
  }
  for (const std::string& key : flags) EXPECT_TRUE(contains(clearedFirst, key)) << key;
}

TEST_F(PhoneLibrary, PauseFreezesTheSplashAndResumeGoesOnWhereItWas) {
  create();
  ASSERT_TRUE(surfaceCreated());
  drawFrames(2 * kFramesPerSecond);
  callVoid("onPause");
  // 300 frames would be 10 s: if paused frames counted, the splash would be over long before the
  // check below.
  drawFrames(10 * kFramesPerSecond);
  EXPECT_EQ(runningScene(), "Splash");
  callVoid("onResume");
  drawFrames(kFramesPerSecond + kFramesPerSecond / 3);  // 3.33 s of splash
  EXPECT_EQ(runningScene(), "Splash");
  drawFrames(kFramesPerSecond / 3);  // 3.67 s: the change at 3.5 s has come
  EXPECT_EQ(runningScene(), "MainMenu");
}

}  // namespace
