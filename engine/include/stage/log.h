#pragma once
// The logger: printf-style lines at a level, to the platform's sink and the trace ("log").

#include <string>

#include "stage/ports.h"

namespace stage {

class Trace;

class Log {
 public:
  Log(LogSink& sink, Trace& trace) : sink_(sink), trace_(trace) {}
  void debug(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void info(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void error(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void write(LogLevel level, const std::string& text);

 private:
  LogSink& sink_;
  Trace& trace_;
};

// "debug", "info", "warning" or "error": the level's name in the trace and on stderr.
const char* logLevelName(LogLevel level);

// printf into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace stage
