// SPDX-License-Identifier: MIT
#include "WorkerPriority.hpp"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

void lowerWorkerPriority() {
    // On Linux a thread has a nice value of its own, set through its thread id.
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    const int current = ::getpriority(PRIO_PROCESS, thread);
    (void)::setpriority(PRIO_PROCESS, thread, current + 5);
}
