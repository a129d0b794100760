#pragma once
// The cores this process may run on, and how many of the program's threads share them.

namespace stablestyle::desktop {

// The cores of the CPU affinity (a run pinned to one core has one; all of the machine's where
// the affinity cannot be read).
unsigned usableCores();

// Threads that write a headless run's shots (ShotWriter): two where there are three cores or
// more, so that the shots do not queue up behind one thread; else one.
int shotWritersFor(unsigned cores);

// Threads that decode a headless run's pictures ahead: the cores beyond the frame thread's, at
// most four (stage::DecodePool::workersFor), less one for each shot writer past the first: with
// both kinds at work on four cores, two decoders and two writers beside the frame thread
// finished the make-up play about 2 ms sooner than three and two.
int headlessDecodeWorkersFor(unsigned cores);

}  // namespace stablestyle::desktop
