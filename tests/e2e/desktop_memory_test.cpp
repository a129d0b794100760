// How the desktop program keeps its heap: in a window, large buffers mapped on their own even
// after a larger one was freed, and the heap's free pages given back once after each scene
// switch; headless, large buffers carved from a heap that asks for huge pages and reused.

#include "desktop_memory.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "stage/scene.h"
#include "support/headless_stage.h"

namespace {

using stablestyle::desktop::HeapTrimAfterSceneSwitch;

// Resident bytes of the process.
long residentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (!f || std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  if (f) std::fclose(f);
  return resident * sysconf(_SC_PAGESIZE);
}

// Whether malloc is glibc's (the sanitizers bring their own, which these settings do not reach).
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define STAGE_TEST_OWN_MALLOC 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define STAGE_TEST_OWN_MALLOC 1
#endif
#if defined(__GLIBC__) && !defined(STAGE_TEST_OWN_MALLOC)
constexpr bool kGlibcHeap = true;
#else
constexpr bool kGlibcHeap = false;
#endif

void* touched(std::size_t bytes) {
  void* p = std::malloc(bytes);
  std::memset(p, 1, bytes);
  return p;
}

// glibc's own rule would carve the 2 MiB buffer from the heap once a 4 MiB one was freed.
TEST(DesktopMemory, BuffersOfAMegabyteAreMappedOnTheirOwnAfterALargerOneWasFreed) {
  if (!kGlibcHeap) GTEST_SKIP() << "malloc is not glibc's";
  stablestyle::desktop::returnLargeBuffersToTheSystem();
  std::free(touched(4 << 20));
  const std::size_t mappedBefore = mallinfo2().hblks;
  void* buffer = touched(2 << 20);
  EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1);
  std::free(buffer);
  EXPECT_EQ(mallinfo2().hblks, mappedBefore);
}

// The VmFlags line of the mapping that holds `address` (/proc/self/smaps), or "".
std::string vmFlagsOf(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> from >> dash >> to && dash == '-') inside = from <= at && at < to;
    if (inside && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return "";
}

bool hugePagesOnRequest() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text((std::istreambuf_iterator<char>(mode)), std::istreambuf_iterator<char>());
  return text.find("[never]") == std::string::npos && !text.empty();
}

// In a child process, whose heap the settings may change for good.
TEST(DesktopMemory, HeadlessLargeBuffersComeFromAHeapThatAsksForHugePagesAndAreReused) {
  if (!kGlibcHeap) GTEST_SKIP() << "malloc is not glibc's";
  const bool huge = hugePagesOnRequest();
  EXPECT_EXIT(
      {
        stablestyle::desktop::keepLargeBuffersInTheHeap();
        const std::size_t mapped = mallinfo2().hblks;
        void* first = touched(8 << 20);
        const bool carved = mallinfo2().hblks == mapped;
        // Its middle: the pages below the first 2 MiB boundary of the growth ask for nothing.
        const bool asks =
            vmFlagsOf(static_cast<char*>(first) + (4 << 20)).find(" hg") != std::string::npos;
        std::free(first);
        void* second = touched(8 << 20);
        const bool reused = second == first;
        std::free(second);
        std::exit((carved ? 0 : 1) | (reused ? 0 : 2) | (asks || !huge ? 0 : 4));
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(DesktopMemory, TheHeapIsTrimmedOnceAfterEachSceneSwitchOnceItsFadeIsOver) {
  stagetest::HeadlessStage h;
  HeapTrimAfterSceneSwitch trim(h.stage());
  int trims = 0;
  auto frames = [&](double seconds) {
    for (int i = h.framesFor(seconds); i > 0; --i) {
      h.stepFrames(1);
      if (trim.afterFrame()) ++trims;
    }
  };
  frames(0.5);
  EXPECT_EQ(trims, 0) << "no scene yet";
  h->runWithScene(stage::Scene::create());
  frames(0.5);
  EXPECT_EQ(trims, 1) << "the first scene";
  for (int switches = 1; switches <= 3; ++switches) {
    h->replaceScene(stage::Scene::create(), 1.0);
    frames(0.9);
    EXPECT_EQ(trims, switches) << "during the fade";
    frames(0.5);
    EXPECT_EQ(trims, switches + 1) << "after it";
  }
}

// Blocks freed below one still held leave a hole the heap cannot give back by shrinking: the
// trim gives back its pages.
TEST(DesktopMemory, TheTrimGivesBackThePagesOfHolesInTheHeap) {
  if (!kGlibcHeap) GTEST_SKIP() << "malloc is not glibc's";
  stagetest::HeadlessStage h;
  h->runWithScene(stage::Scene::create());
  std::vector<void*> blocks;
  for (int i = 0; i < 256; ++i) blocks.push_back(touched(64 << 10));
  void* above = touched(64);
  for (void* p : blocks) std::free(p);
  const long before = residentBytes();
  ASSERT_TRUE(HeapTrimAfterSceneSwitch(h.stage()).afterFrame());
  EXPECT_GT(before - residentBytes(), 8L << 20) << "of the 16 MiB freed";
  std::free(above);
}

}  // namespace
