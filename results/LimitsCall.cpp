// SPDX-License-Identifier: MIT
#include "LimitsCall.hpp"

#include "QellibLoader.hpp"

namespace qelresults {

// Each library call fills its own RowLimits fields through pointers, and their results are not
// looked at. A field the library does not write keeps its default of 0.
RowLimits askLimits(const qelload::QellibApi& api, int32_t row) {
    RowLimits l;
    api.Qellimits(row, &l.massMin, &l.massMax);
    api.Qellimits2(row, &l.valueMin, &l.valueMax);
    api.Qellimitsx(row, &l.cycles);
    api.QellimitsF(row, &l.force);
    api.QellimitsM(row, &l.torque);
    return l;
}

} // namespace qelresults
