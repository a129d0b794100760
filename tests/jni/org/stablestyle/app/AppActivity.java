// Stands in for the host activity of the phone build: what an activity does with the game
// library at each step of its life (load it and call its entry point on creation, start the
// stage when its surface exists, a frame for every frame drawn, pause and resume), headless,
// and the static methods the game's host bridge calls, which it writes down.
package org.stablestyle.app;

import java.util.ArrayList;
import java.util.List;

public final class AppActivity {
  private static final List<String> calls = new ArrayList<>();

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

  // The host bridge's methods.
  public static void loadAd(int placement) {
    record("loadAd", placement);
  }

  public static void showAd(int placement) {
    record("showAd", placement);
  }

  public static void hideAd(int placement) {
    record("hideAd", placement);
  }

  public static String getUniqueID() {
    record("getUniqueID", 0);
    return "phone-harness";
  }

  // The host calls since the last look, "method argument" a line.
  public static synchronized String takeCalls() {
    StringBuilder text = new StringBuilder();
    for (String call : calls) text.append(call).append('\n');
    calls.clear();
    return text.toString();
  }

  private static synchronized void record(String method, int argument) {
    calls.add(method + " " + argument);
  }
}
