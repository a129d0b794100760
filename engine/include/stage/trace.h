#pragma once
// What the engine did, as events (`ev` plus fields) handed to sinks: the desktop program
// writes them as JSON Lines, tests record them. Each event carries stage time and frame.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace stage {

struct TraceEvent {
  double t = 0;
  std::uint64_t frame = 0;
  std::string ev;
  nlohmann::json fields = nlohmann::json::object();
  // {"t":..,"frame":..,"ev":..,<fields>} on one line.
  std::string toJsonLine() const;
};

class Trace {
 public:
  using Sink = std::function<void(const TraceEvent&)>;
  using Clock = std::function<std::pair<double, std::uint64_t>()>;
  void setClock(Clock clock) { clock_ = std::move(clock); }
  void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }
  void emit(std::string ev, nlohmann::json fields = nlohmann::json::object());

 private:
  Clock clock_;
  std::vector<Sink> sinks_;
};

}  // namespace stage
