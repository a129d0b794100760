#pragma once
// How the program's heap is kept: large buffers (decoded pictures, their textures, frame
// read-backs, several megabytes each) are mapped on their own and given back to the system
// when freed. glibc's default raises its threshold for that after the first such buffer is
// freed, and then carves them from the heap, whose top cannot shrink while anything above
// stays: a window's resident memory grew over scene switches without any leak.
namespace stablestyle::desktop {

// Buffers of at least 1 MiB mapped on their own (glibc; elsewhere nothing is changed).
void returnLargeBuffersToTheSystem();

}  // namespace stablestyle::desktop
