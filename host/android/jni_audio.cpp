/*
 * Each port call builds its own JniCall, so class and method are looked up afresh and nothing is
 * cached between calls.
 */
#include "jni_audio.h"

#include "jni_call.h"

namespace stage::android {

void JniAudio::playMusic(const std::string& path, bool loop) {
  const JniCall call(vm_, activity_, host_method::kPlayMusic);
  if (!call) return;
  // Declared after `call`, so it is destroyed first, while the thread is still attached.
  const Local<jstring> file(call.env(), newJavaString(call.env(), path));
  if (!file) return;
  call.env()->CallStaticVoidMethod(call.type(), call.id(), file.get(), loop ? JNI_TRUE : JNI_FALSE);
  // Called to clear a Java exception: left pending, it would make the next JniCall on this thread
  // unusable.
  call.threw();
}

void JniAudio::setMusicVolume(float volume) {
  const JniCall call(vm_, activity_, host_method::kSetMusicVolume);
  if (!call) return;
  call.env()->CallStaticVoidMethod(call.type(), call.id(), static_cast<jfloat>(volume));
  call.threw();
}

unsigned JniAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                              float gain) {
  const JniCall call(vm_, activity_, host_method::kPlayEffect);
  if (!call) return 0;
  const Local<jstring> file(call.env(), newJavaString(call.env(), path));
  if (!file) return 0;
  const jint id = call.env()->CallStaticIntMethod(call.type(), call.id(), file.get(),
                                                  loop ? JNI_TRUE : JNI_FALSE, pitch, pan, gain);
  // The exception check comes first, as a throwing call has no valid result; an id of -1 gives 0,
  // not a huge unsigned number.
  if (call.threw() || id <= 0) return 0;
  return static_cast<unsigned>(id);
}

void JniAudio::stopAllEffects() {
  const JniCall call(vm_, activity_, host_method::kStopAllEffects);
  if (!call) return;
  call.env()->CallStaticVoidMethod(call.type(), call.id());
  call.threw();
}

}  // namespace stage::android
