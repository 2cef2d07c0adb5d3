// SPDX-License-Identifier: MIT
// What qelprog sets for its whole process before Qt starts or any thread runs. The program's
// main function calls it first; so do the benchmarks that measure the program's start.
#pragma once

// The heap keeps the memory a calculation used for the next one:
// - one heap for every thread of the program, so that what the catalogue warm-up (on its
//   worker thread) grows and frees serves the main thread's first calculation, which would
//   otherwise fill fresh pages of a heap of its own (the program's few threads seldom allocate
//   at once);
// - blocks up to 4 MiB (SQLite's sort buffers among them) come from that heap, and up to 16 MiB
//   freed at its end stay there, instead of being mapped and returned to the system at every
//   statement.
void setUpProcess();
