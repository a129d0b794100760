#pragma once
// One run of artgen: makes every job whose stamp is out of date, shows progress, removes
// outputs that no job makes any more.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "recipe.h"

namespace artgen {

struct BuildOptions {
  std::filesystem::path root;    // the asset root written to
  std::filesystem::path stamps;  // the stamp directory
  std::uint64_t toolHash = 0;    // changes when artgen itself changes
  bool force = false;            // ignore stamps
};

struct BuildCounts {
  int written = 0, copied = 0, upToDate = 0, removed = 0, failed = 0;
};

// A job that fails is reported on `log` and counted; the others are still made. A failed
// output is not left behind and keeps no stamp, so the next run tries it again.
BuildCounts build(const std::vector<Job>& jobs, const BuildOptions& options, std::ostream& log);

}  // namespace artgen
