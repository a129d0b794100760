// The library's entry from the host's virtual machine. System.loadLibrary("stablestyle") runs
// JNI_OnLoad, which registers the native methods of the host activity class (a build
// setting; activity_methods.h lists them). The activity calls them from the thread its game
// runs on, the GLSurfaceView renderer's, whose GL context is current:
//   nativeInit()                        the native entry point (appInit), once on creation
//   nativeStart(assetRoot, writableDir) a stage on the phone's ports, and the launch
//   nativeSurfaceCreated()              a new GL context (the first, or after a lost one)
//   nativeSurfaceChanged(width, height) the surface's size in pixels
//   nativeFrame()                       one frame stepped and drawn; false once the game ended
//   nativePause(), nativeResume()       going to the background and coming back
//   nativeTouch(phase, id, x, y)        a touch in design points (phase 0 began .. 3 cancelled)
//   nativeBack()                        the back key
//   nativeStop()                        the stage ends (the activity is destroyed)
//   nativeRunningScene(), nativeTakeTrace()   what runs, and what the engine did
// No C++ exception and no Java exception leaves a native method: each catches what its body
// throws, writes it to the platform log and answers as a failure (false, an empty string).

#include <jni.h>

#include <memory>
#include <string>

#include "activity_methods.h"
#include "app/app_entry.h"
#include "build_settings.h"
#include "jni_call.h"
#include "jni_guard.h"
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

using stage::android::guarded;

std::string text(JNIEnv* env, jstring value) { return stage::android::copyOf(env, value); }

jstring javaString(JNIEnv* env, const std::string& value) {
  return stage::android::newJavaString(env, value);
}

// The run's calls of the activity, or nothing before nativeStart and after nativeStop.
template <typename Body>
void withRun(JNIEnv* env, const char* method, Body&& body) {
  guarded(env, method, 0, [&] {
    if (NativeRun* run = library().run.get()) body(*run);
    return 0;
  });
}

void JNICALL nativeInit(JNIEnv* env, jclass) {
  guarded(env, "nativeInit", 0, [&] {
    stablestyle::appInit(env, stage::android::writePlatformLog);
    return 0;
  });
}

jboolean JNICALL nativeStart(JNIEnv* env, jclass, jstring assetRoot, jstring writableDir) {
  return guarded<jboolean>(env, "nativeStart", JNI_FALSE, [&]() -> jboolean {
    stage::Application* app = stablestyle::nativeApplication();
    if (app == nullptr) return JNI_FALSE;  // nativeInit has not run
    Library& lib = library();
    lib.run.reset();  // one stage at a time
    lib.run =
        std::make_unique<NativeRun>(*app, lib.vm, text(env, assetRoot), text(env, writableDir));
    return lib.run->launch() ? JNI_TRUE : JNI_FALSE;
  });
}

void JNICALL nativeSurfaceCreated(JNIEnv* env, jclass) {
  withRun(env, "nativeSurfaceCreated", [](NativeRun& run) { run.surfaceCreated(); });
}

void JNICALL nativeSurfaceChanged(JNIEnv* env, jclass, jint width, jint height) {
  withRun(env, "nativeSurfaceChanged", [&](NativeRun& run) { run.surfaceChanged(width, height); });
}

jboolean JNICALL nativeFrame(JNIEnv* env, jclass) {
  return guarded<jboolean>(env, "nativeFrame", JNI_FALSE, []() -> jboolean {
    NativeRun* run = library().run.get();
    return run && run->frame() ? JNI_TRUE : JNI_FALSE;
  });
}

void JNICALL nativePause(JNIEnv* env, jclass) {
  withRun(env, "nativePause", [](NativeRun& run) { run.pause(); });
}

void JNICALL nativeResume(JNIEnv* env, jclass) {
  withRun(env, "nativeResume", [](NativeRun& run) { run.resume(); });
}

void JNICALL nativeTouch(JNIEnv* env, jclass, jint phase, jint id, jfloat x, jfloat y) {
  if (phase < 0 || phase > static_cast<jint>(stage::TouchPhase::cancelled)) return;
  withRun(env, "nativeTouch", [&](NativeRun& run) {
    run.touch(static_cast<stage::TouchPhase>(phase), id, {x, y});
  });
}

void JNICALL nativeBack(JNIEnv* env, jclass) {
  withRun(env, "nativeBack", [](NativeRun& run) { run.back(); });
}

void JNICALL nativeStop(JNIEnv* env, jclass) {
  guarded(env, "nativeStop", 0, [] {
    library().run.reset();
    return 0;
  });
}

jstring JNICALL nativeRunningScene(JNIEnv* env, jclass) {
  return guarded(env, "nativeRunningScene", static_cast<jstring>(nullptr), [&] {
    NativeRun* run = library().run.get();
    return javaString(env, run ? run->runningScene() : "");
  });
}

jstring JNICALL nativeTakeTrace(JNIEnv* env, jclass) {
  return guarded(env, "nativeTakeTrace", static_cast<jstring>(nullptr), [&] {
    NativeRun* run = library().run.get();
    return javaString(env, run ? run->takeTrace() : "");
  });
}

JNINativeMethod registration(const stage::android::JavaMethod& method, void* function) {
  return {const_cast<char*>(method.name), const_cast<char*>(method.descriptor), function};
}

}  // namespace

// A host class without these native methods (or no such class) leaves the library loaded
// with nothing registered: the activity's first native call then fails in Java.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  namespace m = stage::android::native_method;
  const JNINativeMethod methods[] = {
      registration(m::kInit, reinterpret_cast<void*>(nativeInit)),
      registration(m::kStart, reinterpret_cast<void*>(nativeStart)),
      registration(m::kSurfaceCreated, reinterpret_cast<void*>(nativeSurfaceCreated)),
      registration(m::kSurfaceChanged, reinterpret_cast<void*>(nativeSurfaceChanged)),
      registration(m::kFrame, reinterpret_cast<void*>(nativeFrame)),
      registration(m::kPause, reinterpret_cast<void*>(nativePause)),
      registration(m::kResume, reinterpret_cast<void*>(nativeResume)),
      registration(m::kTouch, reinterpret_cast<void*>(nativeTouch)),
      registration(m::kBack, reinterpret_cast<void*>(nativeBack)),
      registration(m::kStop, reinterpret_cast<void*>(nativeStop)),
      registration(m::kRunningScene, reinterpret_cast<void*>(nativeRunningScene)),
      registration(m::kTakeTrace, reinterpret_cast<void*>(nativeTakeTrace)),
  };
  static_assert(std::size(methods) == std::size(stage::android::kNativeMethods),
                "every native method of activity_methods.h is registered");
  library().vm = vm;
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  JNIEnv* jni = static_cast<JNIEnv*>(env);
  jclass host = jni->FindClass(stablestyle::build::hostActivityClass());
  if (host == nullptr) {
    jni->ExceptionClear();
    return JNI_VERSION_1_6;
  }
  if (jni->RegisterNatives(host, methods, std::size(methods)) != JNI_OK) {
    jni->ExceptionClear();
  }
  jni->DeleteLocalRef(host);
  return JNI_VERSION_1_6;
}
