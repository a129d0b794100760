#pragma once
// Collects the trace events of a Trace, for assertions on what the engine did and in what
// order. Each event keeps the JSON its line reads; the typed getters answer most tests, and a
// test that compares whole JSON values includes <nlohmann/json.hpp> and reads `fields()`.
// This header stays free of the JSON library, which most tests need not compile.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "stage/trace.h"

namespace stagetest {

// A field value a test looks for: a string, a number, a truth value or null.
struct TraceValue {
  std::variant<std::nullptr_t, bool, double, std::string> value;
  TraceValue(std::nullptr_t) : value(nullptr) {}
  TraceValue(bool b) : value(b) {}
  TraceValue(int n) : value(static_cast<double>(n)) {}
  TraceValue(double n) : value(n) {}
  TraceValue(const char* s) : value(std::string(s)) {}
  TraceValue(std::string s) : value(std::move(s)) {}
};
using TraceField = std::pair<const char*, TraceValue>;

// A trace event as written: stage time, frame, name and the fields.
struct TraceRecord {
  double t = 0;
  std::uint64_t frame = 0;
  std::string ev;
  std::string line;  // the JSON line
  const std::string& toJsonLine() const { return line; }

  // The fields as a JSON object (the stamps t, frame and ev left out).
  const nlohmann::json& fields() const;
  bool has(const std::string& key) const;
  // A string field; empty when absent or not a string.
  std::string text(const std::string& key) const;
  // A number field; 0 when absent or not a number.
  double number(const std::string& key) const;
  // A boolean field; false when absent or not a boolean.
  bool flag(const std::string& key) const;
  // Whether the field `key` is there with the value `value`.
  bool fieldIs(const std::string& key, const TraceValue& value) const;
  // The JSON text of the field `key`; empty when absent.
  std::string fieldJson(const std::string& key) const;
  // The fields as their JSON text.
  std::string fieldsText() const;

  std::shared_ptr<const nlohmann::json> fields_;
};

// The record of `event`, read back from its JSON line.
TraceRecord recordOf(const stage::TraceEvent& event);
// The record of one line of a trace file (stage/trace.h writes one event a line).
TraceRecord recordOfLine(std::string line);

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
  // True when some event `ev` has every one of `fields` with an equal value.
  bool contains(const std::string& ev, std::initializer_list<TraceField> fields = {}) const;
  // All events as JSON Lines (for failure messages).
  std::string dump() const;
  void clear() { events_.clear(); }

 private:
  std::vector<TraceRecord> events_;
};

}  // namespace stagetest
