// The logger and the record of missed lookups: every line reaches the sink and the trace,
// and a miss is one warning, one "missing" event and one entry, never a crash.

#include "stage/log.h"

#include <gtest/gtest.h>

#include "headless/headless_platform.h"
#include "stage/missing.h"
#include "support/trace_recorder.h"

namespace {

using stage::LogLevel;

// Member order matters here. Log is built from the sink and the trace, and the missing lookups
// from the log and the trace, so those must be declared first: members are built in declaration
// order and destroyed in reverse.
struct Logging : ::testing::Test {
  Logging() { trace.attach(tr); }
  stage::Trace tr;
  stagetest::TraceRecorder trace;
  stage::headless::RecordingLogSink sink;
  stage::Log log{sink, tr};
  stage::MissingLookups missing{log, tr};
};

TEST_F(Logging, EachLevelGoesToTheSinkAndTheTraceWithItsName) {
  log.debug("sound is on?? %d", 1);
  log.info("%s", "info line");
  log.warning("%.1f", 11.1);
  log.error("Error !!");

  const std::vector<std::pair<LogLevel, std::string>> expected = {
      {LogLevel::debug, "sound is on?? 1"},
      {LogLevel::info, "info line"},
      {LogLevel::warning, "11.1"},
      {LogLevel::error, "Error !!"}};
  EXPECT_EQ(sink.lines, expected);
  const char* names[] = {"debug", "info", "warning", "error"};
  const auto events = trace.named("log");
  ASSERT_EQ(events.size(), 4u);
  // The sink keeps the level as an enum and the trace as a name. Comparing by index also checks
  // that the events come in call order.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(events[i].text("level"), names[i]);
    EXPECT_EQ(events[i].text("text"), expected[i].second);
  }
}

TEST_F(Logging, LongLinesAreNotCut) {
  // Far longer than a typical fixed formatting buffer; the brackets show that both ends survive,
  // 5002 characters in all.
  const std::string longText(5000, 'x');
  log.debug("[%s]", longText.c_str());
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].second, "[" + longText + "]");
  EXPECT_EQ(stage::formatString("%s%d", "btn", 3), "btn3");
  // An empty result is a valid one, not a formatting failure.
  EXPECT_EQ(stage::formatString("%s", ""), "");
}

TEST_F(Logging, AMissIsOneWarningOneEventAndOneEntry) {
  missing.record("node", "homeButton");
  missing.record("picture", "pony.png");

  using Entry = std::pair<std::string, std::string>;
  EXPECT_EQ(missing.entries(),
            (std::vector<Entry>{{"node", "homeButton"}, {"picture", "pony.png"}}));
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0].first, LogLevel::warning);
  // Only the name is searched for, so the wording of the warning may change without breaking this
  // test.
  EXPECT_NE(sink.lines[0].second.find("homeButton"), std::string::npos);
  EXPECT_TRUE(trace.contains("missing", {{"kind", "node"}, {"name", "homeButton"}}));
  EXPECT_TRUE(trace.contains("missing", {{"kind", "picture"}, {"name", "pony.png"}}));
  EXPECT_EQ(trace.count("missing"), 2u);

  // Clearing comes last because the checks above need the entries.
  missing.clear();
  EXPECT_TRUE(missing.entries().empty());
}

}  // namespace
