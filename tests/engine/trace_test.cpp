// Trace events: the clock stamps each one, every sink gets it, and a JSON line starts with
// t, frame and ev followed by the fields.

#include "stage/trace.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using stage::Trace;
using stage::TraceEvent;

TEST(TraceEvent, JsonLineStartsWithTimeFrameAndNameThenTheFields) {
  // 1.5 has an exact binary form, so the expected text can spell it out digit for digit.
  TraceEvent e{1.5, 45, "store", {{"key", "soundState"}, {"type", "bool"}, {"value", true}}};
  EXPECT_EQ(e.toJsonLine(),
            R"({"t":1.5,"frame":45,"ev":"store","key":"soundState","type":"bool","value":true})");
}

TEST(TraceEvent, JsonLineEscapesTextAndStaysOnOneLine) {
  // Holds a quote, a line feed and a backslash, which JSON text must escape; a raw line feed would
  // split the event over two lines.
  TraceEvent e{0, 0, "log", {{"level", "debug"}, {"text", "a \"quoted\"\nline\\"}}};
  const std::string line = e.toJsonLine();
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const auto parsed = nlohmann::json::parse(line);
  EXPECT_EQ(parsed["text"], "a \"quoted\"\nline\\");
  EXPECT_EQ(parsed["t"], 0.0);
}

TEST(TraceEvent, InvalidUtf8DoesNotThrow) {
  // 0xC3 opens a two-byte UTF-8 sequence, but a space follows instead of a continuation byte. By
  // default nlohmann's dump() throws on such text, so toJsonLine() has to cope with it.
  TraceEvent e{0, 0, "log", {{"text", std::string("bad \xC3 byte")}}};
  EXPECT_NO_THROW(e.toJsonLine());
}

TEST(Trace, EmitStampsEachEventWithTheClockAndReachesEverySink) {
  Trace trace;
  double t = 0;
  std::uint64_t frame = 0;
  // Reads t and frame by reference, so setting them to 2.0 and 60 below changes the stamp of the
  // second event and not of the first.
  trace.setClock([&] { return std::pair{t, frame}; });
  std::vector<TraceEvent> a, b;
  trace.addSink([&](const TraceEvent& e) { a.push_back(e); });
  trace.addSink([&](const TraceEvent& e) { b.push_back(e); });

  trace.emit("effects-stopped");
  t = 2.0;
  frame = 60;
  trace.emit("url", {{"url", "market://details?id=x"}});

  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(a[0].t, 0.0);
  EXPECT_EQ(a[0].frame, 0u);
  EXPECT_TRUE(a[0].fields.empty());
  EXPECT_EQ(a[1].t, 2.0);
  EXPECT_EQ(a[1].frame, 60u);
  EXPECT_EQ(a[1].fields["url"], "market://details?id=x");
  EXPECT_EQ(b[1].toJsonLine(), a[1].toJsonLine());
}

TEST(Trace, WithoutAClockEventsCarryTimeZero) {
  Trace trace;
  std::vector<TraceEvent> got;
  trace.addSink([&](const TraceEvent& e) { got.push_back(e); });
  trace.emit("quit", {{"status", 0}});
  ASSERT_EQ(got.size(), 1u);
  // The time is floating point and prints as 0.0, while the frame is an integer and prints as 0.
  EXPECT_EQ(got[0].toJsonLine(), R"({"t":0.0,"frame":0,"ev":"quit","status":0})");
}

}  // namespace
