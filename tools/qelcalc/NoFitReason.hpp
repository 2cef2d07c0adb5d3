// SPDX-License-Identifier: MIT
// The reason qelcalc prints when a calculation finds no product: what of the load lies beyond
// the product group, asked from the library right after the calculation.
#pragma once

#include "QellibLoader.hpp"

#include <string>

namespace qelcalc {

struct NoFit {
    int reason = 0; // the library's reason code, 0 = none
    double load = 0, low = 0, high = 0;
};

NoFit askNoFit(const qelload::QellibApi& api);

// One English sentence naming the limit and both figures; empty for reason 0.
std::string noFitText(const NoFit& n);

} // namespace qelcalc
