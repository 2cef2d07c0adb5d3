// SPDX-License-Identifier: MIT
// Why a calculation found no product: the library names the limit of the product group the load
// lies beyond (energy per stroke or per hour, impact speed, effective mass, stroke, options);
// the window shows it as one sentence under the special type.
#pragma once

#include <QChar>
#include <QString>

namespace qelload {
struct QellibApi;
}

namespace bridge {

// The library's answer (QelnoFitReason) in SI units.
struct NoFitFigures {
    int reason = 0; // 0: a product was found, or nothing to say
    double load = 0, low = 0, high = 0;
};

NoFitFigures askNoFit(const qelload::QellibApi& api);

// The sentence in the current language, figures in the unit system `dataUnit` with the decimal
// `separator`; empty for reason 0 or an unknown reason.
QString noFitText(const NoFitFigures& f, int dataUnit, QChar separator);

} // namespace bridge
