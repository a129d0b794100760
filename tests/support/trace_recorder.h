#pragma once
// Collects the trace events of a Trace, for assertions on what the engine did and in what
// order. Each event is kept as the JSON its line reads, so tests compare fields as JSON values.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "stage/trace.h"

namespace stagetest {

// A trace event as written: stage time, frame, name and the fields as a JSON object.
struct TraceRecord {
  double t = 0;
  std::uint64_t frame = 0;
  std::string ev;
  nlohmann::json fields = nlohmann::json::object();
  std::string line;  // the JSON line
  const std::string& toJsonLine() const { return line; }
};

// The record of `event`, read back from its JSON line.
TraceRecord recordOf(const stage::TraceEvent& event);

class TraceRecorder {
 public:
  // Adds a sink to `trace`; the recorder must outlive it.
  void attach(stage::Trace& trace);
  const std::vector<TraceRecord>& events() const { return events_; }
  // The events called `ev`, in order.
  std::vector<TraceRecord> named(const std::string& ev) const;
  std::size_t count(const std::string& ev) const;
  // The `ev` names of all events, in order (one assertion compares a whole sequence).
  std::vector<std::string> names() const;
  // True when some event `ev` has every field of `fields` with an equal value.
  bool contains(const std::string& ev,
                const nlohmann::json& fields = nlohmann::json::object()) const;
  // All events as JSON Lines (for failure messages).
  std::string dump() const;
  void clear() { events_.clear(); }

 private:
  std::vector<TraceRecord> events_;
};

}  // namespace stagetest
