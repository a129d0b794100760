// Stands in for the host activity of the phone build: what an activity does with the game
// library at each step of its life (load it and call its entry point on creation, start the
// stage when its surface exists, hand over the surface's size, a frame for every frame drawn,
// touches, the back key, pause and resume), with the GL context the test made current on its
// thread standing in for the GLSurfaceView's. The static methods the library calls (the host
// bridge's loadAd, showAd, hideAd, getUniqueID; openURL; the audio; the web view) write down
// each call, and takeCalls reads them back ("method arguments..." a line).
package org.stablestyle.app;

import org.stablestyle.test.HostActivity;

public final class AppActivity extends HostActivity {
  private AppActivity() {}

  private static boolean started = false;
  private static int effects = 0;
  private static boolean opensLinks = true;

  // The library's native methods, registered by its JNI_OnLoad.
  static native void nativeInit();

  static native boolean nativeStart(String assetRoot, String writableDir);

  static native void nativeSurfaceCreated();

  static native void nativeSurfaceChanged(int width, int height);

  static native boolean nativeFrame();

  static native void nativePause();

  static native void nativeResume();

  static native void nativeTouch(int phase, int id, float x, float y);

  static native void nativeBack();

  static native void nativeStop();

  static native String nativeRunningScene();

  static native String nativeTakeTrace();

  // --- the activity's life ------------------------------------------------------------------

  public static void onCreate() {
    System.loadLibrary("stablestyle");
    nativeInit();
  }

  // GLSurfaceView.Renderer.onSurfaceCreated: the stage starts with the first surface; every
  // surface comes with a new context.
  public static boolean onSurfaceCreated(String assetRoot, String writableDir) {
    if (!started) started = nativeStart(assetRoot, writableDir);
    nativeSurfaceCreated();
    return started;
  }

  public static void onSurfaceChanged(int width, int height) {
    nativeSurfaceChanged(width, height);
  }

  // Frames of its render loop; the number drawn before the game ended, if it did.
  public static int onDrawFrames(int count) {
    for (int i = 0; i < count; ++i) {
      if (!nativeFrame()) return i;
    }
    return count;
  }

  public static void onTouch(int phase, float x, float y) {
    nativeTouch(phase, 0, x, y);
  }

  public static void onBackPressed() {
    nativeBack();
  }

  public static void onPause() {
    nativePause();
  }

  public static void onResume() {
    nativeResume();
  }

  public static void onDestroy() {
    nativeStop();
    started = false;
  }

  public static String runningScene() {
    return nativeRunningScene();
  }

  public static String takeTrace() {
    return nativeTakeTrace();
  }

  // --- the static methods the library calls -------------------------------------------------

  public static boolean openURL(String url) {
    record("openURL " + url);
    return opensLinks;
  }

  public static void playMusic(String path, boolean loop) {
    record("playMusic " + path + " " + loop);
  }

  public static void setMusicVolume(float volume) {
    record("setMusicVolume " + volume);
  }

  public static int playEffect(String path, boolean loop, float pitch, float pan, float gain) {
    record("playEffect " + path + " " + loop);
    return ++effects;
  }

  public static void stopAllEffects() {
    record("stopAllEffects");
  }

  public static void showWebView(String url, int left, int top, int width, int height) {
    record("showWebView " + url + " " + left + " " + top + " " + width + " " + height);
  }

  public static void removeWebView() {
    record("removeWebView");
  }

  // --- for the test -------------------------------------------------------------------------

  public static void setOpensLinks(boolean opens) {
    opensLinks = opens;
  }
}
