// SPDX-License-Identifier: MIT
// The catalogue warmed on a worker thread once the main window is shown: the calculation
// library reads its tables (keys derived, files decrypted) while the user looks at the window,
// so the first calculation does not wait for it.
#pragma once

#include <QString>

#include <thread>

class CatalogueWarmUp {
public:
    CatalogueWarmUp() = default;
    ~CatalogueWarmUp() { join(); }
    CatalogueWarmUp(const CatalogueWarmUp&) = delete;
    CatalogueWarmUp& operator=(const CatalogueWarmUp&) = delete;

    // Starts the warm-up exports of the already loaded library `libraryPath` on a worker
    // thread: the tables, then one calculation of every family with the program's currency and
    // stroke unit. Does nothing when it runs or ran already, or when the library has no such
    // export.
    void start(const QString& libraryPath, const QString& currency, bool inch);
    // Waits for the worker; call before the library is unloaded.
    void join();
    bool started() const { return m_started; }

private:
    std::thread m_worker;
    bool m_started = false;
};
