// SPDX-License-Identifier: MIT
#include "ProcessSetUp.hpp"

#include <malloc.h>

void setUpProcess() {
    // The arena limit only takes effect while no second thread has allocated yet.
    (void)mallopt(M_ARENA_MAX, 1);
    (void)mallopt(M_MMAP_THRESHOLD, 4 << 20);
    (void)mallopt(M_TRIM_THRESHOLD, 16 << 20);
}
