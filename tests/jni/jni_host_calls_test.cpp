// The JNI host calls against a real Java machine started in this process, with the stand-in
// host activity class compiled by the build (org/stablestyle/test/HostActivity).

#include "jni_host_calls.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "java_machine.h"

namespace {

using jnitest::envOf;
using jnitest::sharedMachine;
using jnitest::takeMachineOutput;

constexpr const char* kHost = "org/stablestyle/test/HostActivity";

// The machine and the host class's static state outlive each test, so SetUp empties both records
// before a test begins. The expected lists can then name exactly the calls of that test.
class JniHostCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vm_ = sharedMachine();
    ASSERT_NE(vm_, nullptr) << "cannot start a Java machine";
    env_ = envOf(vm_);
    ASSERT_NE(env_, nullptr);
    // The calls are taken first, so that anything the machine prints during this very call is
    // dropped with the rest.
    takeCalls();
    takeMachineOutput();
  }

  // Every test also holds the machine's checks to account: no exception left pending and no
  // warning about a JNI call made without checking for one.
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when env_ may still be null.
    if (env_) {
      EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
    }
    const std::string printed = takeMachineOutput();
    EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
  }

  // The calls the stand-in recorded since the last look ("method argument" each).
  std::vector<std::string> takeCalls() {
    return jnitest::lines(jnitest::callStaticString(env_, kHost, "takeCalls"));
  }

  // Sets the answer through plain JNI, not through host_, so the tests of host_ do not depend on
  // it. It adds no line to the recorded calls.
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
  // Built before SetUp runs, so this is where the first test starts the machine; SetUp then gets
  // the same pointer.
  stage::android::JniHostCalls host_{sharedMachine()};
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
  // The second id has letters outside ASCII, so it also checks that the text survives the way into
  // Java and back.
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
  // The cases fail at different points: the first three at the class, whose name JNI wants with
  // slashes, and the others at the method, which is looked up by name and descriptor together.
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
  // Two of these names do exist in the host, but not with the descriptor of a string call, so they
  // must give "" just like the unknown one.
  for (const auto* method : {"noSuchID", "loadAd", "showBanner"}) {
    SCOPED_TRACE(method);
    EXPECT_EQ(host_.callString(kHost, method), "");
    EXPECT_EQ(host_.callString("org/stablestyle/test/NoSuchActivity", method), "");
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(takeCalls(), Calls{});
  }
}

// Both failing methods appear in the record, which shows that they were entered and threw from
// inside, unlike a target that is not found.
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

// With an exception pending, most JNI calls are not allowed, so the host calls must return before
// making any. The exception belongs to the caller and must not be cleared for it.
TEST_F(JniHostCallsTest, CallerExceptionPendingSkipsTheCallAndKeepsIt) {
  jclass error = env_->FindClass("java/lang/IllegalStateException");
  env_->ThrowNew(error, "the caller's own");
  env_->DeleteLocalRef(error);
  host_.callVoidInt(kHost, "loadAd", 1);
  EXPECT_EQ(host_.callString(kHost, "getUniqueID"), "");
  // The state is saved and the exception cleared before anything else, because takeCalls makes JNI
  // calls of its own and TearDown fails on a pending exception.
  const bool stillPending = env_->ExceptionCheck();
  env_->ExceptionClear();
  EXPECT_TRUE(stillPending);
  EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(JniHostCallsTest, ThreadUnknownToTheMachineIsAttachedForTheCallOnly) {
  setUniqueId("from-a-thread");
  std::string answer;
  // Starts as JNI_OK so that the detached state expected below can only come from the worker's own
  // GetEnv.
  jint stateAfter = JNI_OK;
  std::thread worker([&] {
    host_.callVoidInt(kHost, "hideAd", 4);
    answer = host_.callString(kHost, "getUniqueID");
    void* env = nullptr;
    // Asked on the worker after both calls, through vm_, because env_ belongs to the test's thread
    // and is not valid here. The join makes both results readable without a lock.
    stateAfter = vm_->GetEnv(&env, JNI_VERSION_1_6);
  });
  worker.join();
  EXPECT_EQ(answer, "from-a-thread");
  EXPECT_EQ(stateAfter, JNI_EDETACHED);
  EXPECT_EQ(takeCalls(), (Calls{"hideAd 4", "getUniqueID 0"}));
}

}  // namespace
