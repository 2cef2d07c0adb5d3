// SPDX-License-Identifier: MIT
#include "QellibLoader.hpp"

#include "ElfCheck.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace qelload {

// Destroying the loader closes any bound library, so function pointers taken from api() must not
// be called after the loader is gone.
QellibLoader::~QellibLoader() { unload(); }

bool QellibLoader::load(const std::string& path) {
    // Loading again first releases the previous library and nulls every pointer, so a failed load
    // leaves nothing bound rather than the old library.
    unload();
    m_error.clear();
    // A truncated or foreign file would crash inside dlopen: look at it first. (A bare name
    // without '/' is searched by the dynamic loader among the system's libraries.)
    const bool isPath = path.find('/') != std::string::npos;
    // Only a name containing '/' is checked. A bare name is handed to dlopen unchecked, because
    // the dynamic loader decides which file it resolves to.
    if (const std::string problem = isPath ? qel::platform::elfLoadProblem(path) : std::string();
        !problem.empty()) {
        m_error = "\"" + path + "\": the library cannot be loaded (" + problem + ")";
        return false;
    }
    // RTLD_NOW resolves every undefined symbol at open, so a library with a missing dependency
    // fails here rather than at its first call. RTLD_LOCAL keeps its symbols out of the global
    // namespace.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        m_error = "\"" + path + "\": the library cannot be loaded" +
                  (why ? std::string(" (") + why + ")" : std::string());
        return false;
    }
    QellibApi api;
    bool ok = true;
    // Once one export is missing, ok turns false and every later resolve returns at once, so
    // m_error names only the first missing export.
    const auto resolve = [&](auto& fn, const char* name) {
        if (!ok)
            return;
        dlerror();
        void* sym = dlsym(handle, name);
        if (!sym) {
            m_error = "\"" + path + "\": the library has no function " + name;
            ok = false;
            return;
        }
        // The cast target is the declared pointer type of the field itself, so each member gets
        // exactly the signature declared in qellib.h.
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(sym);
    };
    resolve(api.Qelapplication, "Qelapplication");
    resolve(api.Qellimits, "Qellimits");
    resolve(api.Qellimits2, "Qellimits2");
    resolve(api.Qellimitsx, "Qellimitsx");
    resolve(api.QellimitsF, "QellimitsF");
    resolve(api.QellimitsM, "QellimitsM");
    resolve(api.Qelaccessories, "Qelaccessories");
    resolve(api.QelgetStrokes, "QelgetStrokes");
    resolve(api.QelgetOrderBy, "QelgetOrderBy");
    resolve(api.QelgetOrderBy2, "QelgetOrderBy2");
    resolve(api.statistics, "statistics");
    resolve(api.Qelvtoh, "Qelvtoh");
    resolve(api.Qelhtov, "Qelhtov");
    resolve(api.Qelforce, "Qelforce");
    resolve(api.Qelvd, "Qelvd");
    resolve(api.Qeloldnew, "Qeloldnew");
    resolve(api.QelnoFitReason, "QelnoFitReason");
    resolve(api.QelgetLastFailure, "QelgetLastFailure");
    resolve(api.QelnoFitAdvice, "QelnoFitAdvice");
    resolve(api.QelnoFitOtherGroups, "QelnoFitOtherGroups");
    resolve(api.QelsizingGuidance, "QelsizingGuidance");
    resolve(api.QelsizingRows, "QelsizingRows");
    resolve(api.QelsizingAccessories, "QelsizingAccessories");
    resolve(api.QelsizingMargins, "QelsizingMargins");
    resolve(api.QelstopCurves, "QelstopCurves");
    // Any missing export closes the handle again; m_handle and m_api are still null from unload(),
    // so a load binds either every export or none.
    if (!ok) {
        dlclose(handle);
        return false;
    }
    m_handle = handle;
    m_api = api;
    return true;
}

void QellibLoader::unload() {
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
    m_api = QellibApi{};
}

std::string QellibLoader::programFolder() {
    char buf[PATH_MAX];
    // readlink does not terminate the text, so exactly n bytes are taken from the buffer. A failed
    // readlink falls back to ".".
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string exe(buf, static_cast<size_t>(n));
    // For "/opt/q/bin/app" the folder is "/opt/q/bin", with no trailing slash. A target without
    // any '/' also gives ".".
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

std::string QellibLoader::defaultPath() { return programFolder() + "/libQellib.so"; }

} // namespace qelload
