// SPDX-License-Identifier: MIT
// The catalogue warmed on a worker thread once the main window is shown: the calculation
// library reads its tables (keys derived, files decrypted) while the user looks at the window,
// so the first calculation does not wait for it.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

class CatalogueWarmUp {
public:
    CatalogueWarmUp() = default;
    ~CatalogueWarmUp() { join(); }
    CatalogueWarmUp(const CatalogueWarmUp&) = delete;
    CatalogueWarmUp& operator=(const CatalogueWarmUp&) = delete;

    // Starts the warm-up exports of the already loaded library `libraryPath` on a worker
    // thread: the tables, then one calculation of every family with the program's currency and
    // stroke unit. `warmed`, when given, is called on the worker once that is done. Does
    // nothing when it runs or ran already, or when the library has no such export.
    void start(const QString& libraryPath, const QString& currency, bool inch,
               std::function<void()> warmed = {});
    // Waits for the worker.
    void join();
    // Waits for the worker and lets go of the library: a calling-thread pass asked for
    // afterwards does nothing. Call before the library is unloaded.
    void finish();
    bool started() const { return m_started; }

    // After the worker's pass: one calculation of every family again, on the calling thread,
    // the one that will calculate. Its code and data are then in this processor's caches too,
    // and the pass costs a few milliseconds, as every table is read already. Runs once.
    void warmCallingThread();

private:
    using CalculationsFn = int32_t (*)(const char16_t*, int32_t);
    std::thread m_worker;
    bool m_started = false;
    bool m_callingThreadWarmed = false;
    CalculationsFn m_calculations = nullptr;
    std::u16string m_currency;
    bool m_inch = false;
};
