// The heap's threshold for mapping large buffers on their own, fixed.

#include "desktop_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace stablestyle::desktop {

void returnLargeBuffersToTheSystem() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace stablestyle::desktop
