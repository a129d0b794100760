// A stand-in for the host activity: static methods with the descriptors the host calls use,
// writing down each call so the test can read them back, and a few that misbehave. The
// stand-in of the phone build's activity inherits them.
package org.stablestyle.test;

import java.util.ArrayList;
import java.util.List;

public class HostActivity {
  private static final List<String> calls = new ArrayList<>();
  private static String uniqueId = "device-0";

  protected HostActivity() {}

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
    return uniqueId;
  }

  // The same name as a host call with another descriptor: a lookup of "(I)V" must miss it.
  public static synchronized void showBanner(String where) {
    calls.add("showBanner " + where);
  }

  public static void failingAd(int placement) {
    record("failingAd", placement);
    throw new IllegalStateException("the host failed");
  }

  public static String failingID() {
    record("failingID", 0);
    throw new IllegalStateException("no identifier");
  }

  public static String nullID() {
    record("nullID", 0);
    return null;
  }

  // --- for the test ------------------------------------------------------------------------

  public static void setUniqueID(String id) {
    uniqueId = id;
  }

  // Every call so far, one "method argument" a line, and forgets them.
  public static synchronized String takeCalls() {
    String joined = String.join("\n", calls);
    calls.clear();
    return joined;
  }

  protected static synchronized void record(String method, int argument) {
    calls.add(method + " " + argument);
  }

  protected static synchronized void record(String line) {
    calls.add(line);
  }
}
