// The driver script parser: what each command line becomes, and the error (line and problem)
// each malformed line gives.

#include "script_parser.h"

#include <gtest/gtest.h>

namespace stablestyle::desktop {
namespace {

// Parses text that is expected to be well formed. A parse failure is recorded with its line and
// message, and an empty script comes back, because a function that returns a value cannot use
// ASSERT. Callers therefore assert the size before they index.
Script parseOk(const std::string& text) {
  ScriptError error;
  auto script = parseScript(text, error);
  EXPECT_TRUE(script) << "line " << error.line << ": " << error.message;
  return script.value_or(Script{});
}

TEST(ScriptParser, CommandsAndTheirArguments) {
  const Script s = parseOk(
      "# a comment line\n"
      "\n"
      "wait 1.5   # trailing comment\n"
      "frames 3\n"
      "down 10 20\n"
      "move @btn0\n"
      "up\n"
      "cancel\n"
      "tap @menu/item/picture\n"
      "drag 1 2 @target\n"
      "drag @a 3 4 steps=5\n"
      "rub @tool @zone moves=40\n"
      "key back\n"
      "key backspace\n"
      "key a\n"
      "background\n"
      "foreground\n"
      "shot menus/first.png\n");
  // Eighteen lines give sixteen commands, since the comment line and the blank line produce none.
  // The assertion stops the test here if the count is off, as the indexing below would run past
  // the end.
  ASSERT_EQ(s.size(), 16u);
  EXPECT_EQ(s[0].kind, CommandKind::wait);
  EXPECT_DOUBLE_EQ(s[0].seconds, 1.5);
  EXPECT_EQ(s[0].line, 3);
  EXPECT_EQ(s[1].count, 3);
  EXPECT_EQ(s[2].kind, CommandKind::down);
  EXPECT_FALSE(s[2].p1.isNode());
  EXPECT_EQ(s[2].p1.xy, (stage::Vec2{10, 20}));
  EXPECT_EQ(s[3].p1.node, "btn0");
  EXPECT_EQ(s[4].kind, CommandKind::up);
  EXPECT_EQ(s[5].kind, CommandKind::cancel);
  EXPECT_EQ(s[6].p1.node, "menu/item/picture");
  EXPECT_EQ(s[7].p1.xy, (stage::Vec2{1, 2}));
  EXPECT_EQ(s[7].p2.node, "target");
  EXPECT_EQ(s[7].count, 10) << "default drag steps";
  EXPECT_EQ(s[8].p1.node, "a");
  EXPECT_EQ(s[8].p2.xy, (stage::Vec2{3, 4}));
  EXPECT_EQ(s[8].count, 5);
  EXPECT_EQ(s[9].kind, CommandKind::rub);
  EXPECT_EQ(s[9].count, 40);
  // The named keys map to small codes of their own, while a single letter stands for its character
  // code.
  EXPECT_EQ(s[10].keyCode, 6);
  EXPECT_EQ(s[11].keyCode, 7);
  EXPECT_EQ(s[12].keyCode, 'a');
  EXPECT_EQ(s[13].kind, CommandKind::background);
  EXPECT_EQ(s[14].kind, CommandKind::foreground);
  EXPECT_EQ(s[15].word, "menus/first.png");
  EXPECT_EQ(s[15].line, 18);
}

// The type word decides how the rest of the line is read, and a string takes everything up to a
// comment, spaces included.
TEST(ScriptParser, StoreValuesByType) {
  const Script s = parseOk(
      "store soundState bool false\n"
      "store useCase int -3\n"
      "store volume float 0.25\n"
      "store gameName0 string Pony Salon #2\n"
      "store link string \"http://x/#frag\"  # quoted keeps the hash\n"
      "store empty string\n");
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[0].word, "soundState");
  EXPECT_EQ(s[0].value, stage::SettingValue(false));
  EXPECT_EQ(s[1].value, stage::SettingValue(-3));
  EXPECT_EQ(s[2].value, stage::SettingValue(0.25f));
  // Unquoted, the hash starts a comment even inside a string value, and the space before it is
  // trimmed: "Pony Salon #2" is stored as "Pony Salon".
  EXPECT_EQ(s[3].value, stage::SettingValue(std::string("Pony Salon")));
  EXPECT_EQ(s[4].value, stage::SettingValue(std::string("http://x/#frag")));
  // A string may go without a value and is then empty; a bool without one is an error, as the
  // malformed rows show.
  EXPECT_EQ(s[5].value, stage::SettingValue(std::string()));
}

// One digit is a character and several digits are a code: "5" gives '5', which is 53, while "65"
// gives 65. Zero written as "00" and negative numbers name no key.
TEST(ScriptParser, KeyNames) {
  struct Case {
    const char* name;
    // Empty when the name stands for no key.
    std::optional<int> code;
  } cases[] = {{"back", 6},   {"escape", 6}, {"backspace", 7}, {"enter", 13},
               {"space", 32}, {"x", 'x'},    {"5", '5'},       {"65", 65},
               {"menu", {}},  {"-3", {}},    {"0", '0'},       {"00", {}}};
  for (const Case& c : cases) EXPECT_EQ(keyCodeForName(c.name), c.code) << c.name;
}

// Limits are probed just past their edge, as with 10001 moves or 108001 frames. The longest wait,
// 3600 s, equals the most frames, 108000, at 30 frames a second.
TEST(ScriptParser, MalformedLinesNameTheLineAndTheProblem) {
  struct Case {
    const char* text;
    int line;
    // A fragment of the message, so the wording around it may change without breaking the row.
    const char* problem;
  } cases[] = {
      {"wait 1\ntapp 3 4\n", 2, "unknown command \"tapp\""},
      {"wait\n", 1, "wait: missing SECONDS"},
      {"wait soon\n", 1, "SECONDS must be a number"},
      {"wait -1\n", 1, "must not be negative"},
      {"wait 1 2\n", 1, "unexpected \"2\""},
      {"frames 2.5\n", 1, "frames: N must be a whole number"},
      {"frames -1\n", 1, "frames: N must be a whole number"},
      {"down 10\n", 1, "needs a y coordinate"},
      {"down ten 20\n", 1, "must be X Y or @NAME"},
      {"down 10 up\n", 1, "y of P must be a number"},
      {"tap @\n", 1, "is not a node name or path"},
      {"tap @a//b\n", 1, "is not a node name or path"},
      {"tap @a/\n", 1, "is not a node name or path"},
      {"up now\n", 1, "unexpected \"now\""},
      {"drag 1 2\n", 1, "drag: missing P2"},
      {"drag 1 2 3 4 steps=0\n", 1, "steps must be a whole number from 1 to 10000"},
      {"drag 1 2 3 4 speed=3\n", 1, "unexpected \"speed=3\""},
      {"rub 1 2 3 4\n", 1, "rub: missing moves=N"},
      {"rub 1 2 3 4 moves=x\n", 1, "moves must be a whole number"},
      {"key\n", 1, "key: missing NAME"},
      {"key menu\n", 1, "unknown key \"menu\""},
      {"shot picture.jpg\n", 1, "must end in .png"},
      {"shot ../escape.png\n", 1, "inside the shots directory"},
      {"shot /tmp/x.png\n", 1, "inside the shots directory"},
      {"store k\n", 1, "store: missing TYPE"},
      {"store k bool\n", 1, "store: missing VALUE"},
      {"store k bool yes\n", 1, "a bool is true or false"},
      {"store k int 1.5\n", 1, "is not an int"},
      {"store k int 99999999999\n", 1, "is not an int"},
      {"store k float many\n", 1, "is not a float"},
      {"store k double 1\n", 1, "type must be bool, int, float or string"},
      {"store k string \"open\n", 1, "unterminated quoted text"},
      {"wait 1\n\n# fine\n  background extra\n", 4, "unexpected \"extra\""},
      {"\"tap\" 1 2\n", 1, "unknown command"},
      // Counts and sizes are bounded, numbers finite.
      {"drag 1 2 3 4 steps=9223372036854775807\n", 1, "steps must be a whole number from 1 to"},
      {"rub 1 2 3 4 moves=10001\n", 1, "moves must be a whole number from 1 to 10000"},
      {"wait 1\nwait 1e300\n", 2, "wait: SECONDS must be at most 3600"},
      {"frames 108001\n", 1, "frames: N must be at most 108000"},
      {"wait inf\n", 1, "SECONDS must be a number"},
      {"wait nan\n", 1, "SECONDS must be a number"},
      {"tap 1e39 5\n", 1, "tap: P lies beyond 100000 points"},
      {"down 5 -infinity\n", 1, "y of P must be a number"},
      {"store k float 1e39\n", 1, "is not a float"},
      {"store k float nan\n", 1, "is not a float"},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so a line or message left by the row before cannot satisfy the checks.
    ScriptError error;
    EXPECT_FALSE(parseScript(c.text, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.message.find(c.problem), std::string::npos)
        << c.text << " gave: " << error.message;
  }
}

// The three bytes are the UTF-8 byte order mark. The escape \xBF ends at the "w" only because that
// is no hex digit; a command starting with a to f would need a split literal.
TEST(ScriptParser, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
  const Script s = parseOk("\xEF\xBB\xBFwait 1\nup\n");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].kind, CommandKind::wait);
  EXPECT_EQ(s[0].seconds, 1.0);
}

// An empty script is valid and has no commands. The carriage return must not stick to the last
// word of a line, or "1" would not read as a number nor "up" as a command.
TEST(ScriptParser, WindowsLineEndingsAndEmptyScript) {
  EXPECT_TRUE(parseOk("").empty());
  const Script s = parseOk("wait 1\r\nup\r\n");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1].kind, CommandKind::up);
}

}  // namespace
}  // namespace stablestyle::desktop
