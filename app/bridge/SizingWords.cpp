// SPDX-License-Identifier: MIT
#include "SizingWords.hpp"

#include "QellibLoader.hpp"
#include "Results.hpp"
#include "Units.hpp"
#include "core/Translations.hpp"

#include <cmath>

namespace bridge {

namespace {

// Standard gravity turns the payload deceleration into g: 104.9 m/s² / 9.80665 gives 10.7 g.
constexpr double kStandardGravity = 9.80665; // m/s^2 in one g

// "80 %" with the separator of the window; whole percent unless the figure has a fraction.
QString percent(double v, QChar separator) {
    // A figure within 0.05 of a whole number is written whole, otherwise with one decimal. For
    // example, 79.96 gives "80 %" while 79.5 (0.5 from 80) gives "79.5 %". The no-break space
    // keeps the figure and the sign together.
    const double whole = std::round(v);
    const QString figure = std::fabs(v - whole) < 0.05 ? formatFixed(whole, 0, separator)
                                                       : formatFixed(v, 1, separator);
    return figure + QStringLiteral("\u00a0%");
}

// The amount always has two decimals and the currency follows after a no-break space.
QString money(double v, const QString& currency, QChar separator) {
    return formatFixed(v, 2, separator) + u'\u00a0' + currency;
}

// These case ids give a speed margin that marginsList names as drop height.
bool heightCase(const QString& c) {
    return c == u"6" || c == u"6.1" || c == u"6.2" || c == u"6.2a";
}

// These case ids give a force margin that marginsList names as drive torque.
bool torqueCase(const QString& c) { return c == u"5" || c == u"7" || c == u"8"; }

} // namespace

qelresults::Guidance askSizing(const qelload::QellibApi& api, int rows) {
    return qelresults::askGuidance(api, rows, true);
}

// Rows are 1-based. Zero, negative rows and rows beyond the guidance give null, so callers may
// pass any chosen row or recommendedRow unchecked.
const qelresults::RowGuidance* sizingRow(const qelresults::Guidance& g, int row) {
    if (row < 1 || row > static_cast<int>(g.rows.size()))
        return nullptr;
    return &g.rows[static_cast<size_t>(row - 1)];
}

QString recommendationReason(const qelresults::Guidance& g, int row, QChar separator) {
    const qelresults::RowGuidance* r = sizingRow(g, row);
    // Only the recommended row has a reason. A recommendedRow outside the guidance also ends here,
    // because sizingRow returns null.
    if (!r || !isRecommended(g, row))
        return {};
    const QString load = percent(r->load, separator);
    const QString limit = percent(g.guidanceLimit, separator);
    // Reason codes 1 and 2 take the limit first and the row's load second, 3 takes only the load
    // and 4 no figure. Any other code gives no sentence, and then recommendationHint gives none
    // either.
    switch (g.reason) {
    case 1:
        return TranslateKey(u"c_EmpfohlenRichtwert").arg(limit, load);
    case 2:
        return TranslateKey(u"c_EmpfohlenUeberRichtwert").arg(limit, load);
    case 3:
        return TranslateKey(u"c_EmpfohlenBeratung").arg(load);
    case 4:
        return TranslateKey(u"c_EmpfohlenOhneAuslastung");
    default:
        return {};
    }
}

QString recommendationHint(const qelresults::Guidance& g, int row, QChar separator) {
    const QString reason = recommendationReason(g, row, separator);
    // An empty reason gives an empty hint rather than the wrapper sentence without its reason.
    return reason.isEmpty() ? QString() : TranslateKey(u"c_EmpfohlenHinweis").arg(reason);
}

QString totalPriceText(const qelresults::Guidance& g, int row, const QString& currency,
                       QChar separator) {
    const qelresults::RowGuidance* r = sizingRow(g, row);
    if (!r)
        return {};
    // The on-request marker, negative prices and NaN (which fails >= 0) all read "on request". A
    // total of exactly 0 still shows as an amount.
    if (r->totalPrice == qelresults::kPriceOnRequest || !(r->totalPrice >= 0))
        return TranslateKey(u"c_OfferOnRequest");
    return money(r->totalPrice, currency, separator);
}

QString totalPriceHint(const qelresults::Guidance& g, int row, const QString& currency,
                       QChar separator) {
    const qelresults::RowGuidance* r = sizingRow(g, row);
    // A row without accessories has no hint, since its total adds nothing to the row's own price.
    if (!r || r->accessories.empty())
        return {};
    QStringList added;
    for (const std::string& a : r->accessories)
        added << QString::fromStdString(a);
    // The first argument reuses totalPriceText, so an on-request total reads the same inside the
    // hint. The accessory names are joined with commas.
    return TranslateKey(u"c_GesamtpreisMit")
        .arg(totalPriceText(g, row, currency, separator), added.join(QStringLiteral(", ")));
}

// The sign comes from the rounded value, so -0.4 rounds to -0 and shows "+0 %", while -3.2 shows
// "−3 %" with a true minus sign.
QString marginPercent(double v) {
    const double whole = std::round(v);
    const QString figure = QString::number(std::fabs(whole), 'f', 0);
    return (whole < 0 ? QStringLiteral("\u2212") : QStringLiteral("+")) + figure +
           QStringLiteral("\u00a0%");
}

QString marginsList(const qelresults::RowGuidance& r, const QString& caseId, QChar) {
    QStringList parts;
    const auto add = [&parts](double v, const QString& text) {
        // A non-finite margin (NaN where a margin does not apply) is left out. The order stays
        // mass, speed or drop height, strokes, then force or torque.
        if (std::isfinite(v))
            parts << text.arg(marginPercent(v));
    };
    add(r.marginMass, TranslateKey(u"c_ReserveMasse"));
    add(r.marginSpeed, heightCase(caseId) ? TranslateKey(u"c_ReserveFallhoehe")
                                          : TranslateKey(u"c_ReserveGeschw"));
    add(r.marginCycles, TranslateKey(u"c_ReserveHub"));
    add(r.marginForce, torqueCase(caseId) ? TranslateKey(u"c_ReserveMoment")
                                          : TranslateKey(u"c_ReserveKraft"));
    return parts.join(QStringLiteral(", "));
}

QString marginsLine(const qelresults::Guidance& g, int chosenRow, const QStringList& designations,
                    const QString& caseId, QChar separator) {
    const auto line = [&](int row, const QString& text) -> QString {
        const qelresults::RowGuidance* r = sizingRow(g, row);
        // A row without guidance or without a designation gives no line. sizingRow already rejects
        // rows below 1, so designations[row - 1] is read only within the list.
        if (!r || row > designations.size())
            return {};
        const QString list = marginsList(*r, caseId, separator);
        if (list.isEmpty())
            return {};
        return QString(text).arg(designations[row - 1], list);
    };
    QStringList lines;
    const QString recommended = line(g.recommendedRow, TranslateKey(u"c_ReserveEmpfohlen"));
    if (!recommended.isEmpty())
        lines << recommended;
    // The chosen row gets a second line only when it differs from the recommended one. Without a
    // recommendation, line() of the out-of-range row is empty and only the chosen row's line can
    // appear.
    if (chosenRow != g.recommendedRow) {
        const QString chosen = line(chosenRow, TranslateKey(u"c_ReserveGewaehlt"));
        if (!chosen.isEmpty())
            lines << chosen;
    }
    return lines.join(u'\n');
}

QString payloadDecelerationText(double decelPayload, int dataUnit, QChar separator) {
    using units::FactorCategory;
    using units::TextCategory;
    // NaN marks a payload deceleration that does not apply; infinities are dropped by the same
    // test.
    if (!std::isfinite(decelPayload))
        return {};
    // The first figure is in the window's unit system and the bracketed one is always in g from
    // the SI value. For example, 104.9 m/s² with a factor of 1 gives "104.9 m/s² (10.7 g)".
    const double shown = decelPayload / units::UnitFactor(FactorCategory::Acceleration, dataUnit);
    return formatFixed(shown, 1, separator) + u'\u00a0' +
           units::UnitText(TextCategory::Acceleration, dataUnit) + QStringLiteral(" (") +
           formatFixed(decelPayload / kStandardGravity, 1, separator) + QStringLiteral("\u00a0g)");
}

} // namespace bridge
