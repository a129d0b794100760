// The phone build's library in a real Java machine: the stand-in activity
// (org/stablestyle/app/AppActivity) loads libstablestyle.so with System.loadLibrary, calls
// its native entry point and runs the launch headless on the built asset pack, frame by frame
// as an activity's render loop would, with the host calls going back into Java.

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "phone_activity.h"
#include "sqlite/sqlite_settings_store.h"

namespace {

using jnitest::contains;

class PhoneLibrary : public jnitest::PhoneActivity {};

std::vector<std::string> scenesOf(const std::vector<stagetest::TraceRecord>& trace) {
  std::vector<std::string> names;
  for (const auto& e : trace) {
    if (e.ev == "scene") names.push_back(e.text("name"));
  }
  return names;
}

TEST_F(PhoneLibrary, LaunchRunsFromTheEntryPointThroughTheSplashToTheMainMenu) {
  EXPECT_NE(create().find("3/main: appInit\n"), std::string::npos);
  ASSERT_TRUE(surfaceCreated());
  EXPECT_EQ(runningScene(), "Splash");

  ASSERT_EQ(drawFrames(5 * kFramesPerSecond), 5 * kFramesPerSecond);
  EXPECT_EQ(runningScene(), "MainMenu");
  const std::vector<stagetest::TraceRecord> trace = takeTrace();
  EXPECT_EQ(scenesOf(trace), (std::vector<std::string>{"Splash", "MainMenu"}));
  for (const auto& e : trace) EXPECT_NE(e.ev, "missing") << e.line;
  // The main menu asks the host for the banner ad, through JNI into the activity.
  EXPECT_TRUE(contains(takeCalls(), "showAd 1"));
}

TEST_F(PhoneLibrary, LaunchClearsTheFourFlagsInItsStoreBeforeAnyFeedRequest) {
  const std::vector<std::string> flags = {"downloadBigBanner", "downloadmoreapps", "dDone",
                                          "exitVisible"};
  {
    stage::sqlite::SqliteSettingsStore previousRun(data_.path());
    for (const std::string& key : flags) previousRun.set(key, true);
  }
  create();
  ASSERT_TRUE(surfaceCreated());

  std::vector<std::string> clearedFirst;
  for (const auto& e : takeTrace()) {
    if (e.ev == "http") break;
    if (e.ev == "store" && e.fieldIs("value", false)) clearedFirst.push_back(e.text("key"));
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
