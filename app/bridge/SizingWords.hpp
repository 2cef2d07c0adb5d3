// SPDX-License-Identifier: MIT
// The sizing guidance as the calculation window and the prints word it: the marker and reason of
// the recommended row, the total price with the accessories it includes, the margins line of the
// recommended and the chosen row and the payload's peak deceleration. The figures are the
// library's, asked through results/Sizing exactly as qelcalc and the web server ask them.
#pragma once

#include "Sizing.hpp"

#include <QChar>
#include <QString>
#include <QStringList>

namespace qelload {
struct QellibApi;
}

namespace bridge {

// The guidance of the last calculation's `rows` rows with the margins of every row. Ask it right
// after the calculation, before anything calculates again; a library without the sizing exports
// gives no guidance.
qelresults::Guidance askSizing(const qelload::QellibApi& api, int rows);

// The guidance of row `row` (1-based), or null.
const qelresults::RowGuidance* sizingRow(const qelresults::Guidance& g, int row);

// Whether `row` (1-based) is the recommended row.
inline bool isRecommended(const qelresults::Guidance& g, int row) {
    return row > 0 && g.recommendedRow == row;
}

// Why the recommended row is recommended, one sentence in the current language; empty for any
// other row or without a recommendation.
QString recommendationReason(const qelresults::Guidance& g, int row, QChar separator);
// The recommended row's hint in the result list: "Recommended: " and the reason.
QString recommendationHint(const qelresults::Guidance& g, int row, QChar separator);

// The total price of row `row`: the amount with the currency, or "on request"; empty when the
// guidance knows no such row.
QString totalPriceText(const qelresults::Guidance& g, int row, const QString& currency,
                       QChar separator);
// What the total price of row `row` adds to the row's own price: "Total price 61.00 EUR with
// OK-20"; empty when nothing is added.
QString totalPriceHint(const qelresults::Guidance& g, int row, const QString& currency,
                       QChar separator);

// The margins of one row as a list in the current language ("mass +25 %, speed +12 %, strokes/h
// +300 %, drive force +40 %"); a margin that does not apply is left out; empty when none applies.
// `caseId` decides between speed and drop height, drive force and drive torque.
QString marginsList(const qelresults::RowGuidance& r, const QString& caseId, QChar separator);

// One margin with its sign in whole percent ("+25 %", "−3 %"), as the margins list writes it.
QString marginPercent(double v);

// The margins line of the result panel and the two-page report: the recommended row's margins
// and, when another row is chosen, the chosen row's on a second line. `designations[i]` names
// row i + 1. Empty when no margin applies.
QString marginsLine(const qelresults::Guidance& g, int chosenRow, const QStringList& designations,
                    const QString& caseId, QChar separator);

// The payload's peak deceleration in the unit system `dataUnit` and in g ("104.9 m/s² (10.7 g)");
// empty when it does not apply (NaN).
QString payloadDecelerationText(double decelPayload, int dataUnit, QChar separator);

} // namespace bridge
