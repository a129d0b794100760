// Trace events: stamped with the clock's stage time and frame, handed to every sink.

#include "stage/trace.h"

namespace stage {

std::string TraceEvent::toJsonLine() const {
  std::string line = "{\"t\":" + nlohmann::json(t).dump() + ",\"frame\":" + std::to_string(frame) +
                     ",\"ev\":" + nlohmann::json(ev).dump();
  if (fields.is_object()) {
    for (const auto& [key, value] : fields.items()) {
      line += "," + nlohmann::json(key).dump() + ":" +
              value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }
  line += "}";
  return line;
}

void Trace::emit(std::string ev, nlohmann::json fields) {
  if (sinks_.empty()) return;
  TraceEvent event;
  if (clock_) std::tie(event.t, event.frame) = clock_();
  event.ev = std::move(ev);
  if (fields.is_object()) event.fields = std::move(fields);
  for (const Sink& sink : sinks_) sink(event);
}

}  // namespace stage
