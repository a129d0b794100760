// Trace events collected in memory.

#include "support/trace_recorder.h"

#include <nlohmann/json.hpp>

namespace stagetest {

namespace {

// The JSON type must match the type held in `want` before the values are compared, so nothing is
// converted: true does not equal 1, and the text "1" does not equal the number 1. TraceValue
// stores an int as a double, so a JSON 3 matches both 3 and 3.0. Numbers compare exactly, without
// a tolerance.
bool equals(const nlohmann::json& field, const TraceValue& want) {
  return std::visit(
      [&field](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::nullptr_t>) {
          return field.is_null();
        } else if constexpr (std::is_same_v<V, bool>) {
          return field.is_boolean() && field.get<bool>() == v;
        } else if constexpr (std::is_same_v<V, double>) {
          return field.is_number() && field.get<double>() == v;
        } else {
          return field.is_string() && field.get<std::string>() == v;
        }
      },
      want.value);
}

}  // namespace

// A default-constructed record has no `fields_` and reads as an empty object, so the getters need
// no null check. That object is static because a reference to it is returned.
const nlohmann::json& TraceRecord::fields() const {
  static const nlohmann::json none = nlohmann::json::object();
  return fields_ != nullptr ? *fields_ : none;
}

bool TraceRecord::has(const std::string& key) const { return fields().contains(key); }

std::string TraceRecord::text(const std::string& key) const {
  const nlohmann::json& f = fields();
  return f.contains(key) && f.at(key).is_string() ? f.at(key).get<std::string>() : std::string();
}

double TraceRecord::number(const std::string& key) const {
  const nlohmann::json& f = fields();
  return f.contains(key) && f.at(key).is_number() ? f.at(key).get<double>() : 0;
}

bool TraceRecord::flag(const std::string& key) const {
  const nlohmann::json& f = fields();
  return f.contains(key) && f.at(key).is_boolean() && f.at(key).get<bool>();
}

// has() comes first because at() throws on a missing key. An absent field therefore does not match
// null; a field written as null does.
bool TraceRecord::fieldIs(const std::string& key, const TraceValue& value) const {
  return has(key) && equals(fields().at(key), value);
}

std::string TraceRecord::fieldJson(const std::string& key) const {
  return has(key) ? fields().at(key).dump() : std::string();
}

std::string TraceRecord::fieldsText() const { return fields().dump(); }

TraceRecord recordOf(const stage::TraceEvent& event) { return recordOfLine(event.toJsonLine()); }

TraceRecord recordOfLine(std::string line) {
  TraceRecord r;
  r.line = std::move(line);
  // Parses `r.line`, since `line` has just been moved from. Text that is not JSON throws here, a
  // missing stamp in the at() calls below.
  nlohmann::json doc = nlohmann::json::parse(r.line);
  r.t = doc.at("t").get<double>();
  r.frame = doc.at("frame").get<std::uint64_t>();
  r.ev = doc.at("ev").get<std::string>();
  for (const char* stamp : {"t", "frame", "ev"}) doc.erase(stamp);
  // Copies of a record share this one const document, so named() can return records by value
  // without copying the JSON tree.
  r.fields_ = std::make_shared<const nlohmann::json>(std::move(doc));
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

bool TraceRecorder::contains(const std::string& ev,
                             std::initializer_list<TraceField> fields) const {
  for (const TraceRecord& e : events_) {
    if (e.ev != ev) continue;
    // One event has to match every field; matches spread over two events do not count. With no
    // fields given this stays true, and the name alone decides.
    bool all = true;
    for (const auto& [key, value] : fields) {
      if (!e.fieldIs(key, value)) all = false;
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
