// Trace events: stamped with the clock's stage time and frame, handed to every sink, written as
// JSON.

#include "stage/trace.h"

#include <nlohmann/json.hpp>

namespace stage {

namespace {

nlohmann::json jsonOf(const TraceValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value.value());
}

}  // namespace

std::string TraceEvent::toJsonLine() const {
  std::string line = "{\"t\":" + nlohmann::json(t).dump() + ",\"frame\":" + std::to_string(frame) +
                     ",\"ev\":" + nlohmann::json(ev).dump();
  for (const auto& [key, value] : fields) {
    line += "," + nlohmann::json(key).dump() + ":" +
            jsonOf(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  line += "}";
  return line;
}

void Trace::emit(std::string ev, TraceFields fields) {
  if (sinks_.empty()) return;
  TraceEvent event;
  if (clock_) std::tie(event.t, event.frame) = clock_();
  event.ev = std::move(ev);
  event.fields = std::move(fields);
  for (const Sink& sink : sinks_) sink(event);
}

}  // namespace stage
