// SPDX-License-Identifier: MIT
// The limit values of one result row of the last calculation, asked from libQellib.so
// (Qellimits, Qellimits2, Qellimitsx, QellimitsF, QellimitsM): what qelcalc prints and qelweb
// answers for a row.
#pragma once

#include <cstdint>

namespace qelload {
struct QellibApi;
}

namespace qelresults {

struct RowLimits {
    double massMin = 0, massMax = 0, valueMin = 0, valueMax = 0, cycles = 0, force = 0,
           torque = 0;
};

// `row` counts from 1, as the library does.
RowLimits askLimits(const qelload::QellibApi& api, int32_t row);

} // namespace qelresults
