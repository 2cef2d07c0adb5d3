// SPDX-License-Identifier: MIT
// Why a calculation found no product: the library names the limit of the product group the load
// lies beyond (energy per stroke or per hour, impact speed, effective mass, stroke, options);
// the window shows it as one sentence under the special type.
#pragma once

#include <QChar>
#include <QString>

#include <vector>

namespace qelload {
struct QellibApi;
}

namespace bridge {

// The library's answer (QelnoFitReason, QelnoFitAdvice, QelnoFitOtherGroups) in SI units, asked
// through results/NoFitCall as qelcalc asks it.
struct NoFitFigures {
    int reason = 0; // 0: a product was found, or nothing to say
    double load = 0, low = 0, high = 0;
    // What would fit: absorbers in parallel (0: none), the highest speed input and mass (0:
    // none), the most strokes per hour (0: none); the limits were those of the chosen stroke.
    int absorbers = 0;
    double speed = 0, mass = 0, cycles = 0;
    bool strokeGiven = false;
    // Other product groups with products for the load (0, 1, 2 shock absorbers, 3 profile
    // dampers).
    std::vector<int> otherGroups;
};

NoFitFigures askNoFit(const qelload::QellibApi& api);

// The sentence in the current language, figures in the unit system `dataUnit` with the decimal
// `separator`, followed by what would fit and the groups that have products for the load;
// empty for reason 0 or an unknown reason.
QString noFitText(const NoFitFigures& f, int dataUnit, QChar separator);

// The name of a product group as the group selector shows it.
QString groupCaption(int category);

} // namespace bridge
