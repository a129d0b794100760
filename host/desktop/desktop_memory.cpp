// The heap's threshold for mapping large buffers on their own, and its trim after a scene
// switch.

#include "desktop_memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc, which the test below needs first

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "stage/stage.h"

namespace stablestyle::desktop {

void keepLargeBuffersInTheHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBuffer);
  mallopt(M_TRIM_THRESHOLD, kLargestHeapBuffer * 8);
#endif
}

void returnLargeBuffersToTheSystem() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

// A scene is made while the one it replaces still lives, so a new running scene has another
// address than the one trimmed for (at worst a trim is left out).
bool HeapTrimAfterSceneSwitch::afterFrame() {
  const stage::Scene* running = stage_.runningScene();
  if (!running || running == trimmedFor_ || stage_.isInTransition()) return false;
  trimmedFor_ = running;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  return true;
}

}  // namespace stablestyle::desktop
