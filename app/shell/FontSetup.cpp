// SPDX-License-Identifier: MIT
#include "FontSetup.hpp"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

namespace {

struct FontSetup {
    std::mutex mutex;
    std::thread worker;
    bool started = false;
    ~FontSetup() { // a program that ends before its first window still joins the worker
        if (worker.joinable())
            worker.join();
    }
};

FontSetup& state() {
    static FontSetup s;
    return s;
}

} // namespace

void startFontSetup() {
    FontSetup& s = state();
    std::lock_guard lock(s.mutex);
    if (s.started)
        return;
    s.started = true;
    // FcInit loads the configuration and the font cache once per process; the toolkit's own
    // call later finds them loaded.
    s.worker = std::thread([] { (void)FcInit(); });
}

void finishFontSetup() {
    FontSetup& s = state();
    std::lock_guard lock(s.mutex);
    if (s.worker.joinable())
        s.worker.join();
}
