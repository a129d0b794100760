// Trace events collected in memory.

#include "support/trace_recorder.h"

namespace stagetest {

// Reads the values back from the written line instead of from the event, so a record holds what a
// reader of that line would get. A line that lacks one of the three stamps, or has one of the
// wrong type, makes at() or get() throw.
TraceRecord recordOf(const stage::TraceEvent& event) {
  TraceRecord r;
  r.line = event.toJsonLine();
  nlohmann::json doc = nlohmann::json::parse(r.line);
  r.t = doc.at("t").get<double>();
  r.frame = doc.at("frame").get<std::uint64_t>();
  r.ev = doc.at("ev").get<std::string>();
  // With the stamps erased, fields holds only what the event itself carried.
  for (const char* stamp : {"t", "frame", "ev"}) doc.erase(stamp);
  r.fields = std::move(doc);
  return r;
}

void TraceRecorder::attach(stage::Trace& trace) {
  trace.addSink([this](const stage::TraceEvent& e) { events_.push_back(recordOf(e)); });
}

std::vector<TraceRecord> TraceRecorder::named(const std::string& ev) const {
  std::vector<TraceRecord> out;
  for (const TraceRecord& e : events_) {
    if (e.ev == ev) out.push_back(e);
  }
  return out;
}

std::size_t TraceRecorder::count(const std::string& ev) const { return named(ev).size(); }

std::vector<std::string> TraceRecorder::names() const {
  std::vector<std::string> out;
  for (const TraceRecord& e : events_) out.push_back(e.ev);
  return out;
}

bool TraceRecorder::contains(const std::string& ev, const nlohmann::json& fields) const {
  for (const TraceRecord& e : events_) {
    if (e.ev != ev) continue;
    bool all = true;
    // An empty object runs this loop zero times, so the first event with the right name matches.
    // Extra fields in the event do no harm: {"a":1} matches an event with a 1 and b 2.
    for (const auto& [key, value] : fields.items()) {
      if (!e.fields.contains(key) || e.fields.at(key) != value) all = false;
    }
    if (all) return true;
  }
  return false;
}

std::string TraceRecorder::dump() const {
  std::string out;
  for (const TraceRecord& e : events_) out += e.toJsonLine() + "\n";
  return out;
}

}  // namespace stagetest
