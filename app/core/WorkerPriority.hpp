// SPDX-License-Identifier: MIT
#pragma once

// Lowers the calling thread's scheduling priority. The program's background workers (product
// texts, catalogue warm-up) call it: on a busy machine the main thread keeps its processor for
// the window, and they take what is left. Workers the window waits for keep their priority.
void lowerWorkerPriority();
