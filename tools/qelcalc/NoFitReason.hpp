// SPDX-License-Identifier: MIT
// The reason qelcalc prints when a calculation finds no product: what of the load lies beyond
// the product group and what would fit instead, asked from the library right after the
// calculation.
#pragma once

#include "QellibLoader.hpp"

#include <string>
#include <utility>
#include <vector>

namespace qelcalc {

struct NoFit {
    int reason = 0; // the library's reason code, 0 = none
    double load = 0, low = 0, high = 0;
    // What would fit (QelnoFitAdvice).
    bool strokeGiven = false;
    int absorbers = 0;
    double speed = 0, mass = 0, cycles = 0;
    std::vector<std::pair<std::string, int>> near; // designation, limit bits
};

NoFit askNoFit(const qelload::QellibApi& api);

// One English sentence naming the limit and both figures (never rounded to look equal), "with
// this stroke" when a stroke was chosen, and what would fit; empty for reason 0.
std::string noFitText(const NoFit& n);

// The two figures written with the fewest decimals (at least `decimals`) that keep them apart.
std::pair<std::string, std::string> distinctFigures(double a, double b, int decimals);

} // namespace qelcalc
