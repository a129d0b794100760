// The process's CPU affinity.

#include "usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "stage/decode_pool.h"

namespace stablestyle::desktop {

// Sizes a headless run's writer and decoder threads from the process's core count.
unsigned usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return std::thread::hardware_concurrency();
  return static_cast<unsigned>(CPU_COUNT(&set));
}

int shotWritersFor(unsigned cores) { return cores >= 3 ? 2 : 1; }

int headlessDecodeWorkersFor(unsigned cores) {
  // At four cores: 3 - (2 - 1) = 2 decoders. The max keeps the count from going negative.
  return std::max(0, stage::DecodePool::workersFor(cores) - (shotWritersFor(cores) - 1));
}

}  // namespace stablestyle::desktop
