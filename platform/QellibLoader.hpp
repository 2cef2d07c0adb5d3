// SPDX-License-Identifier: MIT
// Binds libQellib.so by file name at run time and looks every calculation export up once.
#pragma once

#include "qellib.h"

#include <string>

namespace qelload {

// The calculation exports of libQellib, looked up by name.
struct QellibApi {
    decltype(&::Qelapplication) Qelapplication = nullptr;
    decltype(&::Qellimits) Qellimits = nullptr;
    decltype(&::Qellimits2) Qellimits2 = nullptr;
    decltype(&::Qellimitsx) Qellimitsx = nullptr;
    decltype(&::QellimitsF) QellimitsF = nullptr;
    decltype(&::QellimitsM) QellimitsM = nullptr;
    decltype(&::Qelaccessories) Qelaccessories = nullptr;
    decltype(&::QelgetStrokes) QelgetStrokes = nullptr;
    decltype(&::QelgetOrderBy) QelgetOrderBy = nullptr;
    decltype(&::QelgetOrderBy2) QelgetOrderBy2 = nullptr;
    decltype(&::statistics) statistics = nullptr;
    decltype(&::Qelvtoh) Qelvtoh = nullptr;
    decltype(&::Qelhtov) Qelhtov = nullptr;
    decltype(&::Qelforce) Qelforce = nullptr;
    decltype(&::Qelvd) Qelvd = nullptr;
    decltype(&::Qeloldnew) Qeloldnew = nullptr;
    decltype(&::QelnoFitReason) QelnoFitReason = nullptr;
    decltype(&::QelgetLastFailure) QelgetLastFailure = nullptr;
    decltype(&::QelnoFitAdvice) QelnoFitAdvice = nullptr;
    decltype(&::QelnoFitOtherGroups) QelnoFitOtherGroups = nullptr;
    decltype(&::QelsizingGuidance) QelsizingGuidance = nullptr;
    decltype(&::QelsizingRows) QelsizingRows = nullptr;
    decltype(&::QelsizingAccessories) QelsizingAccessories = nullptr;
    decltype(&::QelsizingMargins) QelsizingMargins = nullptr;
    decltype(&::QelstopCurves) QelstopCurves = nullptr;
};

class QellibLoader {
public:
    QellibLoader() = default;
    ~QellibLoader();
    QellibLoader(const QellibLoader&) = delete;
    QellibLoader& operator=(const QellibLoader&) = delete;

    // Binds the library file `path` and looks every export up. A file that is not a complete
    // ELF library is refused before the dynamic loader sees it. On failure returns false, binds
    // nothing and leaves a message naming the file (and the missing export) in error().
    bool load(const std::string& path);
    // Releases the library; the function pointers become null.
    void unload();

    bool isLoaded() const { return m_handle != nullptr; }
    const QellibApi& api() const { return m_api; }
    const std::string& error() const { return m_error; }

    // The folder of the running executable (from /proc/self/exe), without a trailing slash.
    static std::string programFolder();
    // programFolder() + "/libQellib.so".
    static std::string defaultPath();

private:
    void* m_handle = nullptr;
    QellibApi m_api;
    std::string m_error;
};

} // namespace qelload
