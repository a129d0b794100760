#pragma once
// Every method of the host activity class that the library touches, by name and JNI
// descriptor: the native methods it registers and the static methods it calls. Each call site
// names its entry here, docs/phone-build.md gives the activity class that has exactly these,
// and tests/jni checks the three against one another.

#include <iterator>

namespace stage::android {

struct JavaMethod {
  const char* name;
  const char* descriptor;
};

namespace native_method {
inline constexpr JavaMethod kInit{"nativeInit", "()V"};
inline constexpr JavaMethod kStart{"nativeStart", "(Ljava/lang/String;Ljava/lang/String;)Z"};
inline constexpr JavaMethod kSurfaceCreated{"nativeSurfaceCreated", "()V"};
inline constexpr JavaMethod kSurfaceChanged{"nativeSurfaceChanged", "(II)V"};
inline constexpr JavaMethod kFrame{"nativeFrame", "()Z"};
inline constexpr JavaMethod kPause{"nativePause", "()V"};
inline constexpr JavaMethod kResume{"nativeResume", "()V"};
inline constexpr JavaMethod kTouch{"nativeTouch", "(IIFF)V"};
inline constexpr JavaMethod kBack{"nativeBack", "()V"};
inline constexpr JavaMethod kStop{"nativeStop", "()V"};
inline constexpr JavaMethod kRunningScene{"nativeRunningScene", "()Ljava/lang/String;"};
inline constexpr JavaMethod kTakeTrace{"nativeTakeTrace", "()Ljava/lang/String;"};
}  // namespace native_method

namespace host_method {
// The host bridge of the game (HostCalls): ads and the device id.
inline constexpr JavaMethod kLoadAd{"loadAd", "(I)V"};
inline constexpr JavaMethod kShowAd{"showAd", "(I)V"};
inline constexpr JavaMethod kHideAd{"hideAd", "(I)V"};
inline constexpr JavaMethod kGetUniqueId{"getUniqueID", "()Ljava/lang/String;"};
// Store links (UrlOpener).
inline constexpr JavaMethod kOpenUrl{"openURL", "(Ljava/lang/String;)Z"};
// Music and effects (AudioPort).
inline constexpr JavaMethod kPlayMusic{"playMusic", "(Ljava/lang/String;Z)V"};
inline constexpr JavaMethod kSetMusicVolume{"setMusicVolume", "(F)V"};
inline constexpr JavaMethod kPlayEffect{"playEffect", "(Ljava/lang/String;ZFFF)I"};
inline constexpr JavaMethod kStopAllEffects{"stopAllEffects", "()V"};
// The privacy page's web view.
inline constexpr JavaMethod kShowWebView{"showWebView", "(Ljava/lang/String;IIII)V"};
inline constexpr JavaMethod kRemoveWebView{"removeWebView", "()V"};
}  // namespace host_method

inline constexpr JavaMethod kNativeMethods[] = {
    native_method::kInit,           native_method::kStart,        native_method::kSurfaceCreated,
    native_method::kSurfaceChanged, native_method::kFrame,        native_method::kPause,
    native_method::kResume,         native_method::kTouch,        native_method::kBack,
    native_method::kStop,           native_method::kRunningScene, native_method::kTakeTrace};

inline constexpr JavaMethod kHostMethods[] = {
    host_method::kLoadAd,         host_method::kShowAd,       host_method::kHideAd,
    host_method::kGetUniqueId,    host_method::kOpenUrl,      host_method::kPlayMusic,
    host_method::kSetMusicVolume, host_method::kPlayEffect,   host_method::kStopAllEffects,
    host_method::kShowWebView,    host_method::kRemoveWebView};

}  // namespace stage::android
