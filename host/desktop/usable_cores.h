#pragma once
// The cores this process may run on, and how many of the program's threads share them.

namespace stablestyle::desktop {

// The cores of the CPU affinity (a run pinned to one core has one; all of the machine's where
// the affinity cannot be read).
unsigned usableCores();

// Threads that write a headless run's shots (ShotWriter): two where there are three cores or
// more, so that the shots do not queue up behind one thread; else one.
int shotWritersFor(unsigned cores);

}  // namespace stablestyle::desktop
