// SPDX-License-Identifier: MIT
#include "FontSetup.hpp"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct FontSetup {
    std::mutex mutex;
    std::condition_variable changed;
    std::thread worker;
    bool started = false;
    bool configured = false;    // fontconfig is set up
    bool databaseWanted = false; // the application object exists: fill the font database
    bool windowFont = true;      // and measure the windows' font
    bool ending = false;         // the program ends: the worker leaves the database alone
    bool done = false;           // the worker has nothing more to do
    ~FontSetup() { // a program that ends before its first window still joins the worker
        {
            std::lock_guard lock(mutex);
            ending = true;
        }
        changed.notify_all();
        if (worker.joinable())
            worker.join();
    }
};

FontSetup& state() {
    static FontSetup s;
    return s;
}

void work(FontSetup& s) {
    // FcInit loads the configuration and the font cache once per process; the toolkit's own
    // call later finds them loaded.
    (void)FcInit();
    std::unique_lock lock(s.mutex);
    s.configured = true;
    s.changed.notify_all();
    s.changed.wait(lock, [&s] { return s.databaseWanted || s.ending; });
    if (!s.ending) {
        lock.unlock();
        (void)QFontDatabase::families(); // fills the database under the toolkit's lock
        // A first measurement also resolves the fallback fonts of the program's font, which
        // the database keeps for every thread (the engine it loads here serves this thread only).
        lock.lock();
        if (s.windowFont) {
            lock.unlock();
            (void)QFontMetrics(QGuiApplication::font()).height();
            lock.lock();
        }
    }
    s.done = true;
    s.changed.notify_all();
}

} // namespace

void startFontSetup() {
    FontSetup& s = state();
    std::lock_guard lock(s.mutex);
    if (s.started)
        return;
    s.started = true;
    s.worker = std::thread(work, std::ref(s));
}

void startFontDatabase(bool windowFont) {
    FontSetup& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.databaseWanted = true;
        s.windowFont = windowFont;
    }
    s.changed.notify_all();
}

void finishFontSetup() {
    FontSetup& s = state();
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.configured || !s.started; });
}

void endFontSetup() {
    FontSetup& s = state();
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.done || !s.started || !s.databaseWanted; });
}
