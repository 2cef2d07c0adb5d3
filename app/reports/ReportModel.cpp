// SPDX-License-Identifier: MIT
#include "ReportModel.hpp"

namespace reports {

// Linear search in insertion order, so with duplicate names the first field added is the one
// returned.
const ReportField* ReportPage::find(const QString& name) const {
    for (const ReportField& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

// The same first-match search, handing back a field the caller may change in place.
ReportField* ReportPage::find(const QString& name) {
    for (ReportField& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

} // namespace reports
