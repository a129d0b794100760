// The phone library's parts on their own, in the shared Java machine against the stand-in
// activity: the guard every native method runs in, the bound of the kept trace, the web view's
// show, move and removal, links and sounds answered by the activity, methods the activity
// lacks, and text that is not UTF-8 on its way into Java.

#include <gtest/gtest.h>
#include <jni.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "java_machine.h"
#include "jni_audio.h"
#include "jni_guard.h"
#include "jni_url_opener.h"
#include "jni_web_views.h"
#include "trace_lines.h"

namespace {

using Calls = std::vector<std::string>;
using stage::android::TraceLines;

constexpr const char* kActivity = "org/stablestyle/app/AppActivity";
constexpr const char* kWithoutTheMethods = "org/stablestyle/test/HostActivity";

class PhoneParts : public ::testing::Test {
 protected:
  void SetUp() override {
    vm_ = jnitest::sharedMachine();
    ASSERT_NE(vm_, nullptr) << "cannot start a Java machine";
    env_ = jnitest::envOf(vm_);
    ASSERT_NE(env_, nullptr);
    takeCalls();
    jnitest::takeMachineOutput();
  }
  void TearDown() override {
    if (env_) {
      EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
    }
    const std::string printed = jnitest::takeMachineOutput();
    EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
  }
  Calls takeCalls() {
    return jnitest::lines(jnitest::callStaticString(env_, kActivity, "takeCalls"));
  }

  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
};

TEST_F(PhoneParts, AGuardedBodyAnswersFailureForAnExceptionOfEitherKindAndLogsIt) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(stage::android::guarded(env_, "nativeOne", -1, [] { return 7; }), 7);
  EXPECT_EQ(stage::android::guarded(env_, "nativeTwo", -1,
                                    []() -> int { throw std::runtime_error("no memory"); }),
            -1);
  EXPECT_EQ(stage::android::guarded(env_, "nativeThree", -1,
                                    [this] {
                                      jclass error =
                                          env_->FindClass("java/lang/IllegalStateException");
                                      env_->ThrowNew(error, "left behind");
                                      env_->DeleteLocalRef(error);
                                      return 3;
                                    }),
            -1);
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_EQ(stage::android::guarded(env_, "nativeFour", false, []() -> bool { throw 42; }), false);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log,
            "6/stablestyle: nativeTwo failed: no memory\n"
            "6/stablestyle: nativeThree failed: a Java exception was left pending\n"
            "6/stablestyle: nativeFour failed: an exception that is not a std::exception\n");
}

std::string numbered(std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i <= to; ++i) text += std::to_string(i) + "\n";
  return text;
}

// 10000 lines are kept whole; the 10001st pushes the first out and says so once.
TEST(TraceLinesBound, KeepsTenThousandLinesAndCountsWhatWent) {
  TraceLines kept;
  for (int i = 1; i <= 10000; ++i) kept.add(std::to_string(i));
  EXPECT_EQ(kept.take(), numbered(1, 10000));
  for (int i = 1; i <= 10001; ++i) kept.add(std::to_string(i));
  EXPECT_EQ(kept.size(), 10000u);
  EXPECT_EQ(kept.take(), "{\"ev\":\"trace-dropped\",\"count\":1}\n" + numbered(2, 10001));
  kept.add("next");
  EXPECT_EQ(kept.take(), "next\n");
}

TEST_F(PhoneParts, AWebViewIsShownWhereItsPanelIsMovedWithItAndRemovedWithIt) {
  const stage::Size design{960, 640};
  const stage::WebViewPanel page{{{75.26f, 104.47f}, {800, 400}}, "https://example.org/p.html"};
  {
    stage::android::JniWebViews views(vm_, kActivity);
    views.present({}, design, 1920, 1080);
    views.present({page}, design, 1920, 1080);
    views.present({page}, design, 1920, 1080);  // the same place: nothing to do
    stage::WebViewPanel moved = page;
    moved.frame.origin.x += 100;
    views.present({moved}, design, 1920, 1080);
    views.present({}, design, 1920, 1080);
    views.present({}, design, 1920, 1080);
    EXPECT_EQ(takeCalls(),
              (Calls{"showWebView https://example.org/p.html 151 229 1600 675",
                     "showWebView https://example.org/p.html 351 229 1600 675", "removeWebView"}));
    views.present({page}, design, 960, 640);
  }
  // A page still shown when the run ends is removed with it.
  EXPECT_EQ(takeCalls(),
            (Calls{"showWebView https://example.org/p.html 75 136 800 400", "removeWebView"}));
}

TEST_F(PhoneParts, LinksAndSoundsReachTheActivityAndItsAnswersComeBack) {
  stage::android::JniUrlOpener urls(vm_, kActivity);
  stage::android::JniAudio audio(vm_, kActivity);
  EXPECT_TRUE(urls.open("market://details?id=com.lumbrook.stablestyle"));
  audio.playMusic("/assets/bg.mp3", true);
  audio.setMusicVolume(0.5f);
  const unsigned first = audio.playEffect("/assets/sounds/pop.mp3", false, 1, 0, 1);
  EXPECT_GT(first, 0u);
  EXPECT_EQ(audio.playEffect("/assets/sounds/pop.mp3", true, 1, 0, 1), first + 1);
  audio.stopAllEffects();
  audio.playMusic("", false);
  EXPECT_EQ(takeCalls(), (Calls{"openURL market://details?id=com.lumbrook.stablestyle",
                                "playMusic /assets/bg.mp3 true", "setMusicVolume 0.5",
                                "playEffect /assets/sounds/pop.mp3 false",
                                "playEffect /assets/sounds/pop.mp3 true", "stopAllEffects",
                                "playMusic  false"}));
}

// An activity without these methods: nothing opens (false), nothing plays (effect id 0),
// and nothing is left pending or printed.
TEST_F(PhoneParts, MethodsTheActivityLacksAreSkipped) {
  stage::android::JniUrlOpener urls(vm_, kWithoutTheMethods);
  stage::android::JniAudio audio(vm_, kWithoutTheMethods);
  EXPECT_FALSE(urls.open("market://details?id=x"));
  audio.playMusic("/a.mp3", false);
  audio.setMusicVolume(1);
  EXPECT_EQ(audio.playEffect("/b.mp3", false, 1, 0, 1), 0u);
  audio.stopAllEffects();
  {
    stage::android::JniWebViews views(vm_, kWithoutTheMethods);
    views.present({{{{0, 0}, {10, 10}}, "https://example.org/"}}, {960, 640}, 960, 640);
  }
  stage::android::JniUrlOpener nowhere(vm_, "org/stablestyle/NoSuchActivity");
  EXPECT_FALSE(nowhere.open("market://details?id=x"));
  EXPECT_EQ(takeCalls(), Calls{});
}

// Feed links are outside input: bytes that are not UTF-8 arrive as U+FFFD, and the checked
// machine has nothing to warn about; code points beyond 16 bits arrive as surrogate pairs.
TEST_F(PhoneParts, TextThatIsNotUtf8ArrivesWithReplacementCharacters) {
  stage::android::JniUrlOpener urls(vm_, kActivity);
  EXPECT_TRUE(urls.open("https://x.org/\xff\xc0\x80-caf\xc3\xa9-\xf0\x9f\x90\xb4-\xed\xa0\x80"));
  EXPECT_EQ(takeCalls(),
            Calls{"openURL https://x.org/\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd-caf\xc3\xa9-"
                  "\xf0\x9f\x90\xb4-\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"});
}

}  // namespace
