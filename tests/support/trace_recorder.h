#pragma once
// Collects the trace events of a Trace, for assertions on what the engine did and in what
// order.

#include <string>
#include <vector>

#include "stage/trace.h"

namespace stagetest {

class TraceRecorder {
 public:
  // Adds a sink to `trace`; the recorder must outlive it.
  void attach(stage::Trace& trace);
  const std::vector<stage::TraceEvent>& events() const { return events_; }
  // The events called `ev`, in order.
  std::vector<stage::TraceEvent> named(const std::string& ev) const;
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
  std::vector<stage::TraceEvent> events_;
};

}  // namespace stagetest
