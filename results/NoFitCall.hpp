// SPDX-License-Identifier: MIT
// Why a calculation found no product: what of the load lies beyond the product group and what
// would fit instead, asked from the library right after the calculation. qelcalc prints the
// English sentence; the calculation window words the same figures in its language.
#pragma once

#include "QellibLoader.hpp"

#include <string>
#include <utility>
#include <vector>

namespace qelresults {

struct NoFit {
    int reason = 0; // the library's reason code, 0 = none
    double load = 0, low = 0, high = 0;
    // What would fit (QelnoFitAdvice).
    bool strokeGiven = false;
    int absorbers = 0;
    double speed = 0, mass = 0, cycles = 0;
    std::vector<std::pair<std::string, int>> near; // designation, limit bits
    // Other product groups that have products for the load (QelnoFitOtherGroups): 0 regular,
    // 1 soft contact, 2 adjustable shock absorbers, 3 profile dampers.
    std::vector<int> otherGroups;
};

// The English name of a product group of QelnoFitOtherGroups ("soft-contact shock absorbers").
std::string groupName(int category);

NoFit askNoFit(const qelload::QellibApi& api);

// One English sentence naming the limit and both figures (never rounded to look equal), "with
// this stroke" when a stroke was chosen, and what would fit; empty for reason 0.
std::string noFitText(const NoFit& n);

// The two figures written with the fewest decimals (at least `decimals`) that keep them apart.
std::pair<std::string, std::string> distinctFigures(double a, double b, int decimals);

} // namespace qelresults
