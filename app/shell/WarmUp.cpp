// SPDX-License-Identifier: MIT
#include "WarmUp.hpp"

#include "WorkerPriority.hpp"

#include <cstdint>

#include <dlfcn.h>

void CatalogueWarmUp::start(const QString& libraryPath, const QString& currency, bool inch) {
    if (m_started)
        return;
    m_started = true;
    // The library is loaded already; this only finds it (RTLD_NOLOAD) and drops the extra
    // reference again at once, so its lifetime stays with the binding.
    void* handle = ::dlopen(libraryPath.toLocal8Bit().constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return;
    using WarmUpFn = int32_t (*)();
    using CalculationsFn = int32_t (*)(const char16_t*, int32_t);
    const auto warmUp = reinterpret_cast<WarmUpFn>(::dlsym(handle, "Qelwarmup"));
    const auto calculations =
        reinterpret_cast<CalculationsFn>(::dlsym(handle, "QelwarmupCalculations"));
    ::dlclose(handle);
    if (!warmUp)
        return;
    m_worker = std::thread([warmUp, calculations, currency = currency.toStdU16String(), inch] {
        lowerWorkerPriority();
        (void)warmUp();
        if (calculations)
            (void)calculations(currency.c_str(), inch ? 1 : 0);
    });
}

void CatalogueWarmUp::join() {
    if (m_worker.joinable())
        m_worker.join();
}
