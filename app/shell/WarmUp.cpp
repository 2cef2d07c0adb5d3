// SPDX-License-Identifier: MIT
#include "WarmUp.hpp"

#include <cstdint>

#include <dlfcn.h>

void CatalogueWarmUp::start(const QString& libraryPath) {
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
    ::dlclose(handle);
    if (!warmUp)
        return;
    m_worker = std::thread([warmUp] { (void)warmUp(); });
}

void CatalogueWarmUp::join() {
    if (m_worker.joinable())
        m_worker.join();
}
