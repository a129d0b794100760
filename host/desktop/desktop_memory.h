#pragma once
// How the program's heap is kept:
//   - large buffers (decoded pictures, their textures, frame read-backs, several megabytes
//     each) are mapped on their own and given back to the system when freed. glibc's default
//     raises its threshold for that after the first such buffer is freed, and then carves them
//     from the heap, whose top cannot shrink while anything above stays: a window's resident
//     memory grew over scene switches without any leak;
//   - after each scene switch (the fade over, the scene before gone) the heap's free pages are
//     given back too. The smaller pictures and the buffers the OpenGL driver keeps for a texture
//     leave holes between longer-lived blocks at every switch; over many switches with pictures
//     coming and going (more than the texture cache keeps) the holes grew and stayed resident.
//     A trim costs about a millisecond, once a switch.
// Both for window runs, which may go on for hours. Headless runs are short and do the opposite:
// every buffer up to 32 MiB is carved from the heap and the heap is not trimmed below 256 MiB,
// so that a buffer freed (a decode's, a shot's read-back) is reused by the next one instead of
// being mapped afresh and its pages faulted in again; and the heap's first 64 MiB and more ask
// for transparent huge pages, so that a new buffer faults in 2 MiB at a time. Mapping each large
// buffer afresh made the headless tour about 15 % slower; glibc's own threshold, which rises only
// after the first large buffer is freed, left the activity plays 5-8 % slower than this.
namespace stage {
class Scene;
class Stage;
}  // namespace stage

namespace stablestyle::desktop {

// Buffers of up to kLargestHeapBuffer carved from the heap, which keeps its free pages (glibc;
// elsewhere nothing is changed).
inline constexpr int kLargestHeapBuffer = 32 << 20;
// Of the heap, the first this many bytes are backed by transparent huge pages where the system
// gives them on request.
inline constexpr int kHugePagedHeap = 64 << 20;
void keepLargeBuffersInTheHeap();

// Buffers of at least 1 MiB mapped on their own (glibc; elsewhere nothing is changed).
void returnLargeBuffersToTheSystem();

// Gives the heap's free pages back to the system once after each scene switch (glibc's
// malloc_trim; elsewhere nothing is done).
class HeapTrimAfterSceneSwitch {
 public:
  explicit HeapTrimAfterSceneSwitch(const stage::Stage& stage) : stage_(stage) {}
  // Called after each frame: trims the first time a running scene is seen with no fade in
  // progress (the first scene too); true when it did.
  bool afterFrame();

 private:
  const stage::Stage& stage_;
  const stage::Scene* trimmedFor_ = nullptr;
};

}  // namespace stablestyle::desktop
