// The settings front end: defaults for absent keys, conversions between the stored and the
// asked-for type, and a "store" trace event for every write.

#include "stage/settings.h"

#include <gtest/gtest.h>

#include <climits>

#include "headless/headless_platform.h"
#include "support/trace_recorder.h"

namespace {

using stage::SettingValue;

// Member order matters: the settings are built from the store and the trace, so they are declared
// last, created after both and destroyed before them. The recorder is attached in the constructor
// body, before a test writes anything.
struct Store : ::testing::Test {
  Store() { trace.attach(tr); }
  stage::Trace tr;
  stagetest::TraceRecorder trace;
  stage::headless::MemorySettingsStore memory;
  stage::Settings settings{memory, tr};
};

TEST_F(Store, AbsentKeysGiveTheDefault) {
  // Without a second argument the defaults are false, 0 and the empty string.
  EXPECT_FALSE(settings.getBool("soundState"));
  EXPECT_TRUE(settings.getBool("soundState", true));
  EXPECT_EQ(settings.getInt("useCase"), 0);
  EXPECT_EQ(settings.getInt("useCase", 4), 4);
  EXPECT_EQ(settings.getFloat("volume", 0.5f), 0.5f);
  EXPECT_EQ(settings.getString("gameName0"), "");
  EXPECT_EQ(settings.getString("gameName0", "NULL"), "NULL");
  // Asking with a default must not store it: the key is still absent after the reads above.
  EXPECT_FALSE(settings.has("soundState"));
  EXPECT_TRUE(trace.events().empty()) << "reads are not traced";
}

TEST_F(Store, WritesReadBackAndOverwrite) {
  settings.setBool("touchState", true);
  settings.setInt("show", 3);
  settings.setFloat("volume", 0.25f);
  settings.setString("gameName0", "Pony \"Race\"");
  settings.setBool("touchState", false);
  EXPECT_TRUE(settings.has("touchState"));
  // The default is the opposite of the stored value, so false can only have come from the store.
  // With the implicit default an absent key would pass too.
  EXPECT_FALSE(settings.getBool("touchState", true));
  EXPECT_EQ(settings.getInt("show"), 3);
  EXPECT_EQ(settings.getFloat("volume"), 0.25f);
  EXPECT_EQ(settings.getString("gameName0"), "Pony \"Race\"");
  settings.setInt("touchState", 5);
  // Looks into the store directly, because getInt converts and would not show which type is held.
  EXPECT_EQ(memory.get("touchState"), SettingValue{5}) << "the last write's type wins";
}

TEST_F(Store, EveryWriteIsTracedWithItsTypeAndValue) {
  settings.setBool("soundState", true);
  settings.setInt("load", -2);
  settings.setFloat("f", 0.1f);
  settings.setString("exitImagePath", "NULL");
  settings.setBool("soundState", true);  // unchanged values are still writes

  const auto events = trace.named("store");
  ASSERT_EQ(events.size(), 5u);
  // The first event is compared as a whole line, which fixes the order and spelling of its fields.
  // The later ones are checked for the fields that differ by type.
  EXPECT_EQ(events[0].toJsonLine(),
            R"({"t":0.0,"frame":0,"ev":"store","key":"soundState","type":"bool","value":true})");
  EXPECT_TRUE(trace.contains("store", {{"key", "load"}, {"type", "int"}, {"value", -2}}));
  // 0.1f widened to double is about 0.10000000149, and that is what a plain conversion would
  // print.
  EXPECT_NE(events[2].toJsonLine().find(R"("type":"float","value":0.1})"), std::string::npos)
      << "a float prints as written, not as its double expansion: " << events[2].toJsonLine();
  EXPECT_TRUE(
      trace.contains("store", {{"key", "exitImagePath"}, {"type", "string"}, {"value", "NULL"}}));
}

// What each stored value reads as; nullopt means "the default comes back".
struct Conversion {
  SettingValue stored;
  std::optional<bool> asBool;
  std::optional<int> asInt;
  std::optional<float> asFloat;
  // Not optional like the others, because any stored value has a text form.
  std::string asString;
};

// Takes the store and trace from the fixture and adds the parameter through the interface class.
// Deriving from TestWithParam as well would bring in the test base class twice.
class Conversions : public Store, public ::testing::WithParamInterface<Conversion> {};

TEST_P(Conversions, ReadAsEachType) {
  const Conversion& c = GetParam();
  // Written to the store directly, so the value keeps its type and just the reading side is under
  // test.
  memory.set("k", c.stored);
  const std::string what = "stored " + settings.getString("k");
  // Reads twice with opposite defaults. Equal answers must come from the stored value; different
  // ones mean the default came back. For "abc" the integer reads give -999 and 999, which counts
  // as nullopt.
  const bool b0 = settings.getBool("k", false), b1 = settings.getBool("k", true);
  EXPECT_EQ(b0 == b1 ? std::optional<bool>(b0) : std::nullopt, c.asBool) << what;
  const int i0 = settings.getInt("k", -999), i1 = settings.getInt("k", 999);
  EXPECT_EQ(i0 == i1 ? std::optional<int>(i0) : std::nullopt, c.asInt) << what;
  const float f0 = settings.getFloat("k", -999), f1 = settings.getFloat("k", 999);
  EXPECT_EQ(f0 == f1 ? std::optional<float>(f0) : std::nullopt, c.asFloat) << what;
  // The default must not appear here, since the key exists and its value can be given as text.
  EXPECT_EQ(settings.getString("k", "fallback"), c.asString);
}

// Fractions are cut toward zero: -2.75 reads as -2, where rounding down would give -3. 0.1 is true
// as a bool although its integer is 0, so the bool is not derived from the integer. 1e20 exceeds
// an int and is held at INT_MAX. A string converts only if the whole of it is a number or a bool
// word: "12abc" and " 5" both fall back to the default.
INSTANTIATE_TEST_SUITE_P(
    Table, Conversions,
    ::testing::Values(
        Conversion{true, true, 1, 1.0f, "true"}, Conversion{false, false, 0, 0.0f, "false"},
        Conversion{7, true, 7, 7.0f, "7"}, Conversion{-3, true, -3, -3.0f, "-3"},
        Conversion{0, false, 0, 0.0f, "0"}, Conversion{2.75f, true, 2, 2.75f, "2.75"},
        Conversion{-2.75f, true, -2, -2.75f, "-2.75"}, Conversion{0.1f, true, 0, 0.1f, "0.1"},
        Conversion{1e20f, true, INT_MAX, 1e20f, "1e+20"},
        Conversion{std::string("42"), true, 42, 42.0f, "42"},
        Conversion{std::string("0"), false, 0, 0.0f, "0"},
        Conversion{std::string("true"), true, 1, 1.0f, "true"},
        Conversion{std::string("false"), false, 0, 0.0f, "false"},
        Conversion{std::string("3.5"), true, 3, 3.5f, "3.5"},
        Conversion{std::string("-1"), true, -1, -1.0f, "-1"},
        Conversion{std::string("abc"), std::nullopt, std::nullopt, std::nullopt, "abc"},
        Conversion{std::string("12abc"), std::nullopt, std::nullopt, std::nullopt, "12abc"},
        Conversion{std::string(" 5"), std::nullopt, std::nullopt, std::nullopt, " 5"},
        Conversion{std::string("NULL"), std::nullopt, std::nullopt, std::nullopt, "NULL"},
        Conversion{std::string(""), std::nullopt, std::nullopt, std::nullopt, ""}));

}  // namespace
