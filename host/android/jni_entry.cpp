// The library's entry from the host's virtual machine. System.loadLibrary("stablestyle") runs
// JNI_OnLoad, which registers the native methods of the host activity class (a build
// setting). The activity calls them from the thread its game runs on:
//   nativeInit()                        the native entry point (appInit), once on creation
//   nativeStart(assetRoot, writableDir) a stage on the phone's ports, and the launch
//   nativeFrame()                       one frame; false once the game has ended
//   nativePause(), nativeResume()       going to the background and coming back
//   nativeTouch(phase, id, x, y)        a touch in design points (phase 0 began .. 3 cancelled)
//   nativeStop()                        the stage ends (the activity is destroyed)
//   nativeRunningScene(), nativeTakeTrace()   what runs, and what the engine did

#include <jni.h>

#include <memory>
#include <string>

#include "app/app_entry.h"
#include "build_settings.h"
#include "native_run.h"
#include "platform_log.h"

namespace {

using stage::android::NativeRun;

struct Library {
  JavaVM* vm = nullptr;
  std::unique_ptr<NativeRun> run;
};

// The host process loads the library once; its run lives until the activity stops it.
Library& library() {
  static Library instance;
  return instance;
}

std::string text(JNIEnv* env, jstring value) {
  if (value == nullptr) return {};
  const char* chars = env->GetStringUTFChars(value, nullptr);
  if (chars == nullptr) return {};
  std::string copy(chars);
  env->ReleaseStringUTFChars(value, chars);
  return copy;
}

void JNICALL nativeInit(JNIEnv* env, jclass) {
  stablestyle::appInit(env, stage::android::writePlatformLog);
}

jboolean JNICALL nativeStart(JNIEnv* env, jclass, jstring assetRoot, jstring writableDir) {
  stage::Application* app = stablestyle::nativeApplication();
  if (app == nullptr) return JNI_FALSE;  // nativeInit has not run
  Library& lib = library();
  lib.run.reset();  // one stage at a time
  lib.run = std::make_unique<NativeRun>(*app, lib.vm, text(env, assetRoot), text(env, writableDir));
  return lib.run->launch() ? JNI_TRUE : JNI_FALSE;
}

jboolean JNICALL nativeFrame(JNIEnv*, jclass) {
  NativeRun* run = library().run.get();
  return run && run->frame() ? JNI_TRUE : JNI_FALSE;
}

void JNICALL nativePause(JNIEnv*, jclass) {
  if (NativeRun* run = library().run.get()) run->pause();
}

void JNICALL nativeResume(JNIEnv*, jclass) {
  if (NativeRun* run = library().run.get()) run->resume();
}

void JNICALL nativeTouch(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y) {
  NativeRun* run = library().run.get();
  if (run == nullptr || phase < 0 || phase > static_cast<jint>(stage::TouchPhase::cancelled)) {
    return;
  }
  run->touch(static_cast<stage::TouchPhase>(phase), id, {x, y});
}

void JNICALL nativeStop(JNIEnv*, jclass) { library().run.reset(); }

jstring JNICALL nativeRunningScene(JNIEnv* env, jclass) {
  NativeRun* run = library().run.get();
  return env->NewStringUTF(run ? run->runningScene().c_str() : "");
}

jstring JNICALL nativeTakeTrace(JNIEnv* env, jclass) {
  NativeRun* run = library().run.get();
  return env->NewStringUTF(run ? run->takeTrace().c_str() : "");
}

const JNINativeMethod kNativeMethods[] = {
    {const_cast<char*>("nativeInit"), const_cast<char*>("()V"),
     reinterpret_cast<void*>(nativeInit)},
    {const_cast<char*>("nativeStart"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)Z"),
     reinterpret_cast<void*>(nativeStart)},
    {const_cast<char*>("nativeFrame"), const_cast<char*>("()Z"),
     reinterpret_cast<void*>(nativeFrame)},
    {const_cast<char*>("nativePause"), const_cast<char*>("()V"),
     reinterpret_cast<void*>(nativePause)},
    {const_cast<char*>("nativeResume"), const_cast<char*>("()V"),
     reinterpret_cast<void*>(nativeResume)},
    {const_cast<char*>("nativeTouch"), const_cast<char*>("(IIFF)V"),
     reinterpret_cast<void*>(nativeTouch)},
    {const_cast<char*>("nativeStop"), const_cast<char*>("()V"),
     reinterpret_cast<void*>(nativeStop)},
    {const_cast<char*>("nativeRunningScene"), const_cast<char*>("()Ljava/lang/String;"),
     reinterpret_cast<void*>(nativeRunningScene)},
    {const_cast<char*>("nativeTakeTrace"), const_cast<char*>("()Ljava/lang/String;"),
     reinterpret_cast<void*>(nativeTakeTrace)},
};

}  // namespace

// A host class without these native methods (or no such class) leaves the library loaded
// with nothing registered: the activity's first native call then fails in Java.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  library().vm = vm;
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  JNIEnv* jni = static_cast<JNIEnv*>(env);
  jclass host = jni->FindClass(stablestyle::build::hostActivityClass());
  if (host == nullptr) {
    jni->ExceptionClear();
    return JNI_VERSION_1_6;
  }
  if (jni->RegisterNatives(host, kNativeMethods, std::size(kNativeMethods)) != JNI_OK) {
    jni->ExceptionClear();
  }
  jni->DeleteLocalRef(host);
  return JNI_VERSION_1_6;
}
