// The driver script parser: tokens, points, numbers and the command table.

#include "script_parser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

namespace stablestyle::desktop {
namespace {

// Bounds of a script's counts and sizes, so that no command makes a frame, or a run, that does
// not end: an hour of stage time, ten thousand events a gesture, coordinates far outside the
// screen but finite as floats.
constexpr double kMaxWaitSeconds = 3600;
constexpr long kMaxFrames = 108000;  // an hour at 30 frames a second
constexpr long kMaxGestureEvents = 10000;
constexpr double kMaxCoordinate = 100000;

// One word or quoted text of a line. The quoted flag keeps "@cross" in quotes from being read as a
// node and a quoted word from naming a command.
struct Token {
  std::string text;
  std::size_t begin = 0;  // offset in the line (after comment removal)
  bool quoted = false;
};

// A problem with one line; the caller adds the line number.
struct LineError {
  // Thrown by the helpers below and caught in parseScript, which pairs it with the line number.
  std::string message;
};

// The cast matters: std::isspace is undefined for negative values, which the bytes of UTF-8 text
// are where char is signed.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Reads a double-quoted JSON string starting at `pos`; leaves `pos` after it.
std::string readQuoted(const std::string& line, std::size_t& pos) {
  // The opening quote stays inside the substring, because the JSON parser below expects the text
  // with both of its quotes.
  const std::size_t start = pos++;
  while (pos < line.size() && line[pos] != '"') {
    // Steps over the escaped character, so \" does not end the text. A backslash at the end of the
    // line pushes pos past the size, which the check below reports as unterminated.
    if (line[pos] == '\\') ++pos;
    ++pos;
  }
  if (pos >= line.size()) throw LineError{"unterminated quoted text"};
  ++pos;
  try {
    return nlohmann::json::parse(line.substr(start, pos - start)).get<std::string>();
  } catch (const nlohmann::json::exception&) {
    // Also reached for text that JSON forbids unescaped, such as a raw tab. The rethrow is needed
    // because parseScript catches only LineError.
    throw LineError{"bad escape in quoted text"};
  }
}

// Splits a line into tokens and drops its comment.
std::vector<Token> tokenize(std::string& line) {
  std::vector<Token> tokens;
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (isSpace(line[pos])) {
      ++pos;
    } else if (line[pos] == '#') {
      // Cuts the caller's line as well, so Args::rest cannot pick up the comment, and ends the
      // loop since pos is now the size. Offsets of earlier tokens stay valid.
      line.resize(pos);
    } else if (line[pos] == '"') {
      const std::size_t begin = pos;
      std::string text = readQuoted(line, pos);
      tokens.push_back({std::move(text), begin, true});
    } else {
      // A word ends at a space or #. A double quote inside it is an ordinary character; only one
      // at the start of a token opens quoted text.
      const std::size_t begin = pos;
      while (pos < line.size() && !isSpace(line[pos]) && line[pos] != '#') ++pos;
      tokens.push_back({line.substr(begin, pos - begin), begin, false});
    }
  }
  return tokens;
}

// The whole text must be a number: "12px" leaves characters over and gives nothing. from_chars
// accepts "inf" and "nan", hence the finite check, which lets callers compare ranges without
// meeting a NaN.
std::optional<double> toNumber(const std::string& s) {
  double v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Whole decimal text only: "10.0", "+5" and values that overflow a long give nothing. A minus sign
// is accepted, so callers check the lower bound themselves.
std::optional<long> toInteger(const std::string& s) {
  long v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end) return std::nullopt;
  return v;
}

// Walks the tokens of one command.
class Args {
 public:
  // The line must be the one the tokens were cut from, already without its comment, because rest()
  // indexes it by Token::begin.
  Args(const std::string& command, std::vector<Token> tokens, const std::string& line)
      : command_(command), tokens_(std::move(tokens)), line_(line) {}

  bool done() const { return next_ >= tokens_.size(); }
  // Each successful call moves on by one token. The reference stays valid as long as this Args,
  // since tokens_ does not change after construction.
  const Token& take(const char* what) {
    if (done()) throw LineError{command_ + ": missing " + what};
    return tokens_[next_++];
  }
  double number(const char* what) {
    const Token& t = take(what);
    auto v = toNumber(t.text);
    if (!v) throw LineError{command_ + ": " + what + " must be a number, not \"" + t.text + "\""};
    return *v;
  }
  // A coordinate of a point: a number within kMaxCoordinate.
  static float coordinate(const std::string& command, const std::string& what, double v) {
    // Tested on the double, before the narrowing to float. Exactly 100000 or -100000 still passes.
    if (std::fabs(v) > kMaxCoordinate) {
      throw LineError{command + ": " + what + " lies beyond " +
                      std::to_string(static_cast<long>(kMaxCoordinate)) + " points"};
    }
    return static_cast<float>(v);
  }
  // Takes one token for @NAME and two for X Y, so "drag @cross 100 200" yields a node and then a
  // coordinate pair.
  ScriptPoint point(const char* what) {
    const Token& first = take(what);
    ScriptPoint p;
    if (!first.quoted && first.text.starts_with('@')) {
      p.node = first.text.substr(1);
      // Each part of a path must have a name: "@", "@/a", "@a/" and "@a//b" are refused, "@a/b" is
      // accepted.
      if (p.node.empty() || p.node.starts_with('/') || p.node.ends_with('/') ||
          p.node.find("//") != std::string::npos) {
        throw LineError{command_ + ": \"" + first.text + "\" is not a node name or path"};
      }
      return p;
    }
    auto x = toNumber(first.text);
    if (!x) {
      throw LineError{command_ + ": " + what + " must be X Y or @NAME, not \"" + first.text + "\""};
    }
    // Checked before take() so that a lone X gets an error about its y instead of the general
    // missing-argument one.
    if (done()) throw LineError{command_ + ": " + what + " needs a y coordinate"};
    const Token& second = take(what);
    auto y = toNumber(second.text);
    if (!y)
      throw LineError{command_ + ": y of " + what + " must be a number, not \"" + second.text +
                      "\""};
    p.xy = {coordinate(command_, what, *x), coordinate(command_, what, *y)};
    return p;
  }
  // `name=N` with 1 <= N <= kMaxGestureEvents; nothing when the next token is not that option.
  std::optional<long> option(const std::string& name) {
    // The "=" is part of the match, so "stepsize=3" is not taken for steps. A token that does not
    // match stays in place, and finish() reports it if nothing else takes it.
    if (done() || !tokens_[next_].text.starts_with(name + "=")) return std::nullopt;
    const std::string value = take(name.c_str()).text.substr(name.size() + 1);
    auto v = toInteger(value);
    if (!v || *v < 1 || *v > kMaxGestureEvents) {
      throw LineError{command_ + ": " + name + " must be a whole number from 1 to " +
                      std::to_string(kMaxGestureEvents)};
    }
    return v;
  }
  // The rest of the line from the next token on, as written (or the quoted token).
  std::string rest(const char* what) {
    const Token& t = take(what);
    // A quoted token moves on by one only, so words after the closing quote remain for finish() to
    // refuse.
    if (t.quoted) return t.text;
    // Cut from the line rather than joined from tokens, which keeps inner spacing: "store k string
    // a  b" stores both spaces. Everything left is then marked as taken.
    std::string text = trim(line_.substr(t.begin));
    next_ = tokens_.size();
    return text;
  }
  // Called once the command's own parser has run; leftover arguments are an error, as in "up 5".
  void finish() {
    if (!done()) throw LineError{command_ + ": unexpected \"" + tokens_[next_].text + "\""};
  }

 private:
  std::string command_;
  std::vector<Token> tokens_;
  std::string line_;
  std::size_t next_ = 0;
};

stage::SettingValue parseValue(const std::string& type, const std::string& text) {
  if (type == "bool") {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    throw LineError{"store: a bool is true or false, not \"" + text + "\""};
  }
  if (type == "int") {
    auto v = toInteger(text);
    // A long can be wider than 32 bits, so 3000000000 may get through toInteger and must be
    // stopped before the cast.
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
      throw LineError{"store: \"" + text + "\" is not an int"};
    return static_cast<int>(*v);
  }
  if (type == "float") {
    auto v = toNumber(text);
    // A double such as 1e39 is finite but exceeds the largest float, and converting it would be
    // undefined.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) {
      throw LineError{"store: \"" + text + "\" is not a float"};
    }
    return static_cast<float>(*v);
  }
  if (type == "string") return text;
  throw LineError{"store: type must be bool, int, float or string, not \"" + type + "\""};
}

using Parse = std::function<void(Args&, ScriptCommand&)>;

// The single list of commands: parseLine looks up kind and argument parser by name, and
// commandName searches it the other way. A new command needs an entry here. Being a function-local
// static, it is built on first use.
const std::map<std::string, std::pair<CommandKind, Parse>>& commandTable() {
  static const std::map<std::string, std::pair<CommandKind, Parse>> table = {
      {"wait",
       {CommandKind::wait,
        [](Args& a, ScriptCommand& c) {
          c.seconds = a.number("SECONDS");
          if (c.seconds < 0) throw LineError{"wait: SECONDS must not be negative"};
          if (c.seconds > kMaxWaitSeconds) {
            throw LineError{"wait: SECONDS must be at most " +
                            std::to_string(static_cast<long>(kMaxWaitSeconds))};
          }
        }}},
      {"frames",
       {CommandKind::frames,
        [](Args& a, ScriptCommand& c) {
          const Token& t = a.take("N");
          auto n = toInteger(t.text);
          if (!n || *n < 0)
            throw LineError{"frames: N must be a whole number, not \"" + t.text + "\""};
          if (*n > kMaxFrames) {
            throw LineError{"frames: N must be at most " + std::to_string(kMaxFrames)};
          }
          c.count = *n;
        }}},
      {"down", {CommandKind::down, [](Args& a, ScriptCommand& c) { c.p1 = a.point("P"); }}},
      {"move", {CommandKind::move, [](Args& a, ScriptCommand& c) { c.p1 = a.point("P"); }}},
      {"tap", {CommandKind::tap, [](Args& a, ScriptCommand& c) { c.p1 = a.point("P"); }}},
      {"up", {CommandKind::up, [](Args&, ScriptCommand&) {}}},
      {"cancel", {CommandKind::cancel, [](Args&, ScriptCommand&) {}}},
      {"drag",
       {CommandKind::drag,
        [](Args& a, ScriptCommand& c) {
          c.p1 = a.point("P1");
          c.p2 = a.point("P2");
          // The same number as ScriptDriver::kDefaultDragSteps, written separately here, so a
          // change to one has to be made in both.
          c.count = a.option("steps").value_or(10);
        }}},
      {"rub",
       {CommandKind::rub,
        [](Args& a, ScriptCommand& c) {
          c.p1 = a.point("P1");
          c.p2 = a.point("P2");
          auto moves = a.option("moves");
          if (!moves) throw LineError{"rub: missing moves=N"};
          c.count = *moves;
        }}},
      {"key",
       {CommandKind::key,
        [](Args& a, ScriptCommand& c) {
          c.word = a.take("NAME").text;
          auto code = keyCodeForName(c.word);
          if (!code) throw LineError{"key: unknown key \"" + c.word + "\""};
          c.keyCode = *code;
        }}},
      {"background", {CommandKind::background, [](Args&, ScriptCommand&) {}}},
      {"foreground", {CommandKind::foreground, [](Args&, ScriptCommand&) {}}},
      {"shot",
       {CommandKind::shot,
        [](Args& a, ScriptCommand& c) {
          c.word = a.take("FILE.png").text;
          // The length test refuses a bare ".png", which has no name before the extension.
          if (!c.word.ends_with(".png") || c.word.size() <= 4) {
            throw LineError{"shot: FILE must end in .png, not \"" + c.word + "\""};
          }
          // The test is for two dots anywhere, so a plain name like "a..b.png" is refused too.
          if (c.word.starts_with('/') || c.word.find("..") != std::string::npos) {
            throw LineError{"shot: FILE must stay inside the shots directory"};
          }
        }}},
      {"store",
       {CommandKind::store,
        [](Args& a, ScriptCommand& c) {
          c.word = a.take("KEY").text;
          const std::string type = a.take("TYPE").text;
          // Only a string may lack its value: "store k string" stores an empty one. With another
          // type word, even an unknown one, the missing value is reported first.
          if (type != "string" && a.done()) throw LineError{"store: missing VALUE"};
          const std::string text = a.done() ? std::string() : a.rest("VALUE");
          c.value = parseValue(type, text);
        }}},
  };
  return table;
}

// Leaves out unset for a blank or comment-only line. Otherwise out is set only after finish() has
// passed, so a failing line yields no half-filled command.
void parseLine(std::string line, std::optional<ScriptCommand>& out) {
  std::vector<Token> tokens = tokenize(line);
  if (tokens.empty()) return;
  const std::string name = tokens.front().text;
  const auto& table = commandTable();
  auto it = table.find(name);
  if (it == table.end() || tokens.front().quoted)
    throw LineError{"unknown command \"" + name + "\""};
  // The command word goes, but the remaining tokens keep their offsets into the full line, as
  // rest() needs.
  tokens.erase(tokens.begin());
  Args args(name, std::move(tokens), line);
  ScriptCommand command;
  command.kind = it->second.first;
  it->second.second(args, command);
  args.finish();
  out = std::move(command);
}

}  // namespace

// Gives the point in script form, "@cross" or "100.5 20". The stream's default six significant
// digits shorten 1234.567 to 1234.57.
std::string ScriptPoint::text() const {
  if (isNode()) return "@" + node;
  std::ostringstream s;
  s << xy.x << " " << xy.y;
  return s.str();
}

std::optional<Script> parseScript(const std::string& text, ScriptError& error) {
  Script script;
  // A UTF-8 byte-order mark, as some editors write one, is not part of the first command.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                         : text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number matches what an editor shows.
    ++number;
    // getline splits at \n only, so a file with Windows line endings leaves a \r on each line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      std::optional<ScriptCommand> command;
      parseLine(line, command);
      if (command) {
        command->line = number;
        script.push_back(std::move(*command));
      }
    } catch (const LineError& e) {
      // The first bad line ends the parse, and commands already read are dropped with the local
      // script.
      error = {number, e.message};
      return std::nullopt;
    }
  }
  return script;
}

// The pointer refers to a key of the static table, so callers need not copy or free it.
const char* commandName(CommandKind kind) {
  for (const auto& [name, entry] : commandTable()) {
    if (entry.first == kind) return name.c_str();
  }
  return "?";
}

std::optional<int> keyCodeForName(const std::string& name) {
  static const std::map<std::string, int> named = {
      {"back", 6},    {"escape", 6}, {"backspace", 7}, {"enter", 13},
      {"return", 13}, {"space", 32}, {"tab", 9},       {"delete", 127},
  };
  if (auto it = named.find(name); it != named.end()) return it->second;
  // Comes before the number test, so "6" is the character's code 54 while "66" is the number 66.
  if (name.size() == 1) return static_cast<unsigned char>(name[0]);
  auto code = toInteger(name);
  if (code && *code > 0 && *code <= INT32_MAX) return static_cast<int>(*code);
  return std::nullopt;
}

}  // namespace stablestyle::desktop
