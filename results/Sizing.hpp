// SPDX-License-Identifier: MIT
// The sizing guidance of a calculation: the library's recommended row, the total prices, the
// payload decelerations and the margins of every row, asked right after the calculation.
// qelcalc and the web server ask and word it through here.
#pragma once

#include <string>
#include <vector>

namespace qelload {
struct QellibApi;
}

namespace qelresults {

// The catalogue's marker of a price on request.
inline constexpr double kPriceOnRequest = 99999;

struct RowGuidance {
    double totalPrice = 0;   // 99999 on request
    double decelPayload = 0; // m/s^2, NaN where it does not apply
    double load = 0;         // %
    int flags = 0;           // bit 0 consult, bit 1 near limit, bit 2 recommended
    std::vector<std::string> accessories;
    double marginMass = 0, marginSpeed = 0, marginCycles = 0, marginForce = 0; // %, NaN: none
};

struct Guidance {
    int recommendedRow = 0; // 1-based, 0 none
    int reason = 0;
    double guidanceLimit = 80, nearLimit = 90;
    std::vector<RowGuidance> rows;
};

// Asks the guidance of the last calculation's `rows` rows (margins only when `margins`).
Guidance askGuidance(const qelload::QellibApi& api, int rows, bool margins);

// One English sentence: which row is recommended and why; empty without a recommendation.
// `articles` are the designations of the rows, `loads` their utilisations.
std::string guidanceText(const Guidance& g, const std::vector<std::string>& articles);

} // namespace qelresults
