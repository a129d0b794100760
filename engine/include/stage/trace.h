#pragma once
// What the engine did, as events (`ev` plus fields) handed to sinks: the desktop program
// writes them as JSON Lines, tests record them. Each event carries stage time and frame.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace stage {

// The value of one field: none (null), a truth value, a whole number, a number or a text.
class TraceValue {
 public:
  using Value =
      std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string>;
  TraceValue(std::nullptr_t = nullptr) {}
  TraceValue(bool b) : value_(b) {}
  template <std::signed_integral T>
  TraceValue(T n) : value_(static_cast<std::int64_t>(n)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) TraceValue(T n) : value_(static_cast<std::uint64_t>(n)) {}
  TraceValue(double d) : value_(d) {}
  TraceValue(float f) : value_(static_cast<double>(f)) {}
  TraceValue(const char* s) : value_(std::string(s)) {}
  TraceValue(std::string s) : value_(std::move(s)) {}
  TraceValue(std::string_view s) : value_(std::string(s)) {}
  const Value& value() const { return value_; }
  bool operator==(const TraceValue&) const = default;

 private:
  Value value_;
};

// Fields by name; written in key order.
using TraceFields = std::map<std::string, TraceValue>;

struct TraceEvent {
  double t = 0;
  std::uint64_t frame = 0;
  std::string ev;
  TraceFields fields;
  // {"t":..,"frame":..,"ev":..,<fields>} on one line.
  std::string toJsonLine() const;
};

class Trace {
 public:
  using Sink = std::function<void(const TraceEvent&)>;
  using Clock = std::function<std::pair<double, std::uint64_t>()>;
  void setClock(Clock clock) { clock_ = std::move(clock); }
  void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }
  void emit(std::string ev, TraceFields fields = {});

 private:
  Clock clock_;
  std::vector<Sink> sinks_;
};

}  // namespace stage
