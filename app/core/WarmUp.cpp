// SPDX-License-Identifier: MIT
#include "WarmUp.hpp"

#include "WorkerPriority.hpp"

#include <cstdint>

#include <dlfcn.h>

void CatalogueWarmUp::start(const QString& libraryPath, const QString& currency, bool inch,
                            std::function<void()> warmed) {
    if (m_started)
        return;
    m_started = true;
    // The library is loaded already; this only finds it (RTLD_NOLOAD) and drops the extra
    // reference again at once, so its lifetime stays with the binding.
    void* handle = ::dlopen(libraryPath.toLocal8Bit().constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return;
    using WarmUpFn = int32_t (*)();
    const auto warmUp = reinterpret_cast<WarmUpFn>(::dlsym(handle, "Qelwarmup"));
    const auto calculations =
        reinterpret_cast<CalculationsFn>(::dlsym(handle, "QelwarmupCalculations"));
    ::dlclose(handle);
    if (!warmUp)
        return;
    m_calculations = calculations;
    m_currency = currency.toStdU16String();
    m_inch = inch;
    m_worker = std::thread([warmUp, calculations, currency = m_currency, inch,
                            warmed = std::move(warmed)] {
        lowerWorkerPriority();
        (void)warmUp();
        if (calculations)
            (void)calculations(currency.c_str(), inch ? 1 : 0);
        if (warmed)
            warmed();
    });
}

void CatalogueWarmUp::warmCallingThread() {
    if (!m_calculations || m_callingThreadWarmed)
        return;
    m_callingThreadWarmed = true;
    join(); // the tables are read by then; this only waits when called too early
    (void)m_calculations(m_currency.c_str(), m_inch ? 1 : 0);
}

void CatalogueWarmUp::finish() {
    join();
    m_calculations = nullptr;
}

void CatalogueWarmUp::join() {
    if (m_worker.joinable())
        m_worker.join();
}
