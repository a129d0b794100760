// The heap's threshold for mapping large buffers on their own, and its trim after a scene
// switch.

#include "desktop_memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc, which the test below needs first

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

#include "stage/stage.h"

namespace stablestyle::desktop {

#if defined(__GLIBC__)
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// The heap grows at once by kHugePagedHeap and more, and what it grew by asks for transparent
// huge pages, as glibc's own tunable glibc.malloc.hugetlb=1 does (which only the environment
// can set): a new buffer's first touch then faults in 2 MiB at a time, not 4 KiB. Pictures,
// textures and frame copies are most of what a headless run allocates. The growth is made by
// one buffer carved from the heap with kHugePagedHeap of padding, never touched and freed at
// once (the heap keeps it, see above); memory that is not the program's brk heap (a
// sanitizer's) is left as it is.
void askHugePagesForTheHeap() {
  constexpr int kDefaultTopPad = 128 << 10;
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  mallopt(M_TOP_PAD, kHugePagedHeap);
  void* growth = malloc(kLargestHeapBuffer / 2);
  // Asked about, so that the compiler cannot leave out the allocation.
  const bool grown = growth && malloc_usable_size(growth) > 0;
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  free(growth);
  mallopt(M_TOP_PAD, kDefaultTopPad);
  if (!grown) return;
  const auto from = (before + kHugePage - 1) & ~(kHugePage - 1), to = after & ~(kHugePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace
#endif

void keepLargeBuffersInTheHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBuffer);
  mallopt(M_TRIM_THRESHOLD, kLargestHeapBuffer * 8);
  askHugePagesForTheHeap();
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
