// The logger: formats printf-style, writes to the platform's sink and traces "log".

#include "stage/log.h"

#include <cstdarg>
#include <cstdio>

#include "stage/trace.h"

namespace stage {

namespace {

// Works in two passes: the first only measures, the second writes into a string of exactly that
// length.
std::string formatList(const char* format, va_list args) {
  va_list copy;
  // A va_list is used up by the call that reads it, so measuring takes a copy and leaves args for
  // the writing pass.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A negative length means formatting failed; it gives an empty string, as does empty output.
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  // The extra byte is for the terminator, which lands on the string's own: "abc" has size 3 and is
  // written with a limit of 4.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::debug:
      return "debug";
    case LogLevel::info:
      return "info";
    case LogLevel::warning:
      return "warning";
    case LogLevel::error:
      return "error";
  }
  return "error";
}

std::string formatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatList(format, args);
  va_end(args);
  return text;
}

void Log::write(LogLevel level, const std::string& text) {
  sink_.write(level, text);
  trace_.emit("log", {{"level", logLevelName(level)}, {"text", text}});
}

#define STAGE_LOG_AT(name)                       \
  void Log::name(const char* format, ...) {      \
    va_list args;                                \
    va_start(args, format);                      \
    std::string text = formatList(format, args); \
    va_end(args);                                \
    write(LogLevel::name, text);                 \
  }

STAGE_LOG_AT(debug)
STAGE_LOG_AT(info)
STAGE_LOG_AT(warning)
STAGE_LOG_AT(error)

#undef STAGE_LOG_AT

}  // namespace stage
