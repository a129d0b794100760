// Stands in for the host activity of the phone build: what an activity does with the game
// library at each step of its life (load it and call its entry point on creation, start the
// stage when its surface exists, a frame for every frame drawn, pause and resume), headless.
// The static methods the game's host bridge calls (loadAd, showAd, hideAd, getUniqueID) and
// takeCalls, which reads back what they wrote down, are the host stand-in's.
package org.stablestyle.app;

import org.stablestyle.test.HostActivity;

public final class AppActivity extends HostActivity {
  private AppActivity() {}

  // The library's native methods, registered by its JNI_OnLoad.
  static native void nativeInit();

  static native boolean nativeStart(String assetRoot, String writableDir);

  static native boolean nativeFrame();

  static native void nativePause();

  static native void nativeResume();

  static native void nativeTouch(int phase, int id, float x, float y);

  static native void nativeStop();

  static native String nativeRunningScene();

  static native String nativeTakeTrace();

  // The activity's life.
  public static void onCreate() {
    System.loadLibrary("stablestyle");
    nativeInit();
  }

  public static boolean onSurfaceCreated(String assetRoot, String writableDir) {
    return nativeStart(assetRoot, writableDir);
  }

  // Frames of its render loop; the number drawn before the game ended, if it did.
  public static int onDrawFrames(int count) {
    for (int i = 0; i < count; ++i) {
      if (!nativeFrame()) return i;
    }
    return count;
  }

  public static void onPause() {
    nativePause();
  }

  public static void onResume() {
    nativeResume();
  }

  public static void onDestroy() {
    nativeStop();
  }

  public static String runningScene() {
    return nativeRunningScene();
  }

  public static String takeTrace() {
    return nativeTakeTrace();
  }
}
