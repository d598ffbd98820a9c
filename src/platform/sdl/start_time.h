// How long ago the process started, for the frame report: the kernel's start
// time of the process (in clock ticks, so up to one tick, 10 ms, early) and
// the top of main (exact, but after the dynamic loader).
#pragma once

namespace platform {

// Called first thing in main.
void mark_main_start();

// Milliseconds since the process started, by the kernel's start time; a
// negative value when it cannot be read.
double ms_since_process_start();
// Milliseconds since mark_main_start().
double ms_since_main();

}  // namespace platform
