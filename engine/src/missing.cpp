// Missed lookups: kept, logged once each as a warning and traced as "missing".

#include "stage/missing.h"

#include "stage/log.h"
#include "stage/trace.h"

namespace stage {

void MissingLookups::record(const std::string& kind, const std::string& name) {
  entries_.emplace_back(kind, name);
  log_.warning("missing %s: %s", kind.c_str(), name.c_str());
  trace_.emit("missing", {{"kind", kind}, {"name", name}});
}

}  // namespace stage
