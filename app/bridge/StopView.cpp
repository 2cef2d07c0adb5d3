// SPDX-License-Identifier: MIT
#include "StopView.hpp"

#include "SizingWords.hpp"

#include "Units.hpp"
#include "core/Translations.hpp"

#include <algorithm>
#include <cmath>

namespace bridge {
namespace {

// buildStopPlots handles at most this many entries. Later entries get neither curves nor a line.
constexpr size_t kMostEntries = 3;

// Shorthand for a key's text in the current language.
QString tr(const char16_t* key) { return TranslateKey(QStringView(key)); }

// Index of the first largest value. It places the peak markers of buildStopPlots.
size_t peakIndex(const std::vector<double>& values) {
    return static_cast<size_t>(std::max_element(values.begin(), values.end()) - values.begin());
}

} // namespace

// Every shown stop value is the SI value divided by the unit factor of `dataUnit`, so the axes can
// treat each conversion as a plain factor.
double stopForceShown(double newton, int dataUnit) {
    return newton / units::UnitFactor(units::FactorCategory::Force, dataUnit);
}
double stopStrokeShown(double metre, int dataUnit) {
    // The stroke arrives in metres and becomes millimetres before the millimetre-length factor
    // applies. For example, 0.05 m with a factor of 1 shows 50.
    return metre * 1000 / units::UnitFactor(units::FactorCategory::MillimetreLength, dataUnit);
}
double stopSpeedShown(double v, int dataUnit) {
    return v / units::UnitFactor(units::FactorCategory::Speed, dataUnit);
}
double stopDecelerationShown(double a, int dataUnit) {
    return a / units::UnitFactor(units::FactorCategory::Acceleration, dataUnit);
}
QString stopForceUnit(int dataUnit) { return units::UnitText(units::TextCategory::Force, dataUnit); }
QString stopStrokeUnit(int dataUnit) {
    return units::UnitText(units::TextCategory::MillimetreLength, dataUnit);
}
QString stopSpeedUnit(int dataUnit) { return units::UnitText(units::TextCategory::Speed, dataUnit); }
QString stopDecelerationUnit(int dataUnit) {
    return units::UnitText(units::TextCategory::Acceleration, dataUnit);
}

// Each axis factor is the shown value of one SI unit, so an SI figure times it gives the shown
// figure. Time goes from seconds to ms in every unit system.
StopAxes stopAxes(int dataUnit) {
    StopAxes a;
    a.stroke = {tr(u"k_Hub"), stopStrokeUnit(dataUnit), stopStrokeShown(1, dataUnit)};
    a.force = {tr(u"k_KraftJeDaempfer"), stopForceUnit(dataUnit), stopForceShown(1, dataUnit)};
    a.time = {tr(u"k_Zeit"), QStringLiteral("ms"), 1000};
    a.speed = {tr(u"k_Geschwindigkeit"), stopSpeedUnit(dataUnit), stopSpeedShown(1, dataUnit)};
    a.deceleration = {tr(u"c_Verzoegerung"), stopDecelerationUnit(dataUnit),
                      stopDecelerationShown(1, dataUnit)};
    return a;
}

QString threeDigits(double value, const QLocale& locale) {
    // NaN and infinities show "-". Zero is handled apart because log10(0) is not finite.
    if (!std::isfinite(value))
        return QStringLiteral("-");
    if (value == 0)
        return locale.toString(0);
    // The decimals are 2 minus the decimal exponent, clamped to 0..6. For example, 17.04 has
    // exponent 1 and shows "17.0", and 0.0012345 has exponent -3 and shows "0.00123". Values from
    // 1000 up keep all their whole digits ("2100"), and values below 0.0001 are cut at six
    // decimals.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(2 - magnitude, 0, 6);
    // "2100 N", never "2.100 N": a German group separator reads like a decimal point here.
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals);
}

// Each SI figure is converted to its shown unit before rounding to three digits. The stop time
// goes from seconds to ms.
StopFigureTexts stopFigureTexts(const QelStopFigures& f, int dataUnit, const QLocale& locale) {
    StopFigureTexts t;
    t.peakForce = threeDigits(stopForceShown(f.peakForce, dataUnit), locale);
    t.peakDeceleration = threeDigits(stopDecelerationShown(f.peakDeceleration, dataUnit), locale);
    t.stopTime = threeDigits(f.stopTime * 1000, locale);
    t.stopDistance = threeDigits(stopStrokeShown(f.stopDistance, dataUnit), locale);
    // An end speed of 0 or less, or NaN, leaves endSpeed empty. stopFiguresLine then drops the
    // residual-speed part.
    if (f.endSpeed > 0)
        t.endSpeed = threeDigits(stopSpeedShown(f.endSpeed, dataUnit), locale);
    return t;
}

QString stopFiguresLine(const qelresults::StopAnswer& stop, int dataUnit, const QLocale& locale) {
    const StopFigureTexts t = stopFigureTexts(stop.figures, dataUnit, locale);
    QString line = tr(u"k_Spitzenkraft") + QLatin1Char(' ') + t.peakForce + QLatin1Char(' ') +
                   stopForceUnit(dataUnit) + QStringLiteral(", ") + tr(u"k_Spitzenverzoegerung") +
                   QLatin1Char(' ') + t.peakDeceleration + QLatin1Char(' ') +
                   stopDecelerationUnit(dataUnit) + QStringLiteral(", ") + tr(u"k_Anhaltezeit") +
                   QLatin1Char(' ') + t.stopTime + QStringLiteral(" ms / ") + t.stopDistance +
                   QLatin1Char(' ') + stopStrokeUnit(dataUnit);
    if (!t.endSpeed.isEmpty())
        line += QStringLiteral(", ") + tr(u"k_Restgeschwindigkeit") + QLatin1Char(' ') +
                t.endSpeed + QLatin1Char(' ') + stopSpeedUnit(dataUnit);
    return line;
}

StopPlots buildStopPlots(const std::vector<StopEntry>& entries, int dataUnit,
                         const QLocale& locale) {
    StopPlots out;
    const StopAxes axes = stopAxes(dataUnit);
    const auto title = [](const StopAxis& a) {
        return a.title + QStringLiteral(" [") + a.unit + QLatin1Char(']');
    };
    out.force.title = tr(u"k_KraftUeberHub");
    out.force.xTitle = title(axes.stroke);
    out.force.yTitle = title(axes.force);
    out.deceleration.title = tr(u"k_VerzoegerungUeberZeit");
    out.deceleration.xTitle = title(axes.time);
    out.deceleration.yTitle = title(axes.deceleration);
    out.force.locale = out.deceleration.locale = locale;

    // A single entry has unnamed series and markers that carry the word for peak or stopping time.
    // With two or three entries, the series carry the designations and the markers only the
    // figures.
    const size_t n = std::min(entries.size(), kMostEntries);
    const bool single = n == 1;
    for (size_t e = 0; e < n; ++e) {
        const StopEntry& entry = entries[e];
        // The entry's index is its style, so one entry's curves and markers match across both
        // plots.
        const int style = static_cast<int>(e);
        // An entry without a stop gets only a line with the library's problem text. It still uses
        // up one of the three places and its style index.
        if (!entry.stop.ok) {
            out.lines << entry.designation + QStringLiteral(": ") + tr(u"k_KeinVerlauf") +
                             QStringLiteral(" (") + QString::fromStdString(entry.stop.problem) +
                             QLatin1Char(')');
            continue;
        }
        out.any = true;
        const qelresults::StopAnswer& st = entry.stop;
        plot::Series force{single ? QString() : entry.designation, {}, style};
        plot::Series decel{single ? QString() : entry.designation, {}, style};
        // The four arrays are read with the same index up to the size of `s`, pairing stroke with
        // force and time with deceleration.
        for (size_t i = 0; i < st.s.size(); ++i) {
            force.points << QPointF(stopStrokeShown(st.s[i], dataUnit), stopForceShown(st.F[i], dataUnit));
            decel.points << QPointF(st.t[i] * 1000, stopDecelerationShown(st.a[i], dataUnit));
        }
        // The peak indices come from the SI arrays and pick the shown points. The marker text is
        // the shown point's y value.
        const size_t pf = peakIndex(st.F);
        const size_t pa = peakIndex(st.a);
        const QString forceText = threeDigits(force.points[static_cast<qsizetype>(pf)].y(), locale) +
                                  QLatin1Char(' ') + stopForceUnit(dataUnit);
        const QString decelText = threeDigits(decel.points[static_cast<qsizetype>(pa)].y(), locale) +
                                  QLatin1Char(' ') + stopDecelerationUnit(dataUnit);
        const QString timeText = threeDigits(st.figures.stopTime * 1000, locale) + QStringLiteral(" ms");
        const QString peakWord = tr(u"k_Spitze") + QLatin1Char(' ');
        out.force.markers.push_back({force.points[static_cast<qsizetype>(pf)],
                                     single ? peakWord + forceText : forceText, style});
        out.deceleration.markers.push_back({decel.points[static_cast<qsizetype>(pa)],
                                            single ? peakWord + decelText : decelText, style});
        // A third marker sits on the last deceleration point. It labels the stopping time from the
        // figures rather than from the curve's own last time.
        out.deceleration.markers.push_back(
            {decel.points.back(), single ? tr(u"k_Anhaltezeit") + QLatin1Char(' ') + timeText : timeText,
             style});
        out.force.series.push_back(std::move(force));
        out.deceleration.series.push_back(std::move(decel));
        // Each drawn entry also gets its line of figures, in the order of the entries.
        out.lines << entry.designation + QStringLiteral(": ") + stopFiguresLine(st, dataUnit, locale);
    }
    return out;
}

CompareTable buildCompareTable(const std::vector<CompareColumn>& columns, int dataUnit,
                               const QLocale& locale, const QString& currency,
                               const QString& caseId) {
    using units::FactorCategory;
    using units::TextCategory;
    CompareTable out;
    // The empty first head sits above the label column, so every row holds one label plus one
    // value per column.
    out.heads << QString();
    for (const CompareColumn& c : columns)
        out.heads << c.row.designation;
    const auto unit = [](const QString& u) { return QStringLiteral(" [") + u + QLatin1Char(']'); };
    const double energy = units::UnitFactor(FactorCategory::Energy, dataUnit);
    // Each call appends one row: the label, then the value function applied to every column. Rows
    // appear in call order.
    const auto add = [&](const QString& label, const auto& value) {
        QStringList row{label};
        for (const CompareColumn& c : columns)
            row << value(c);
        out.rows.push_back(row);
    };
    // Figures taken from the stop show "-" for a column whose stop failed.
    const auto stopValue = [&](const CompareColumn& c, double v) {
        return c.stop.ok ? threeDigits(v, locale) : QStringLiteral("-");
    };
    // W3 and W4 are divided by the same energy factor, and W4's label uses the per-hour energy
    // unit.
    add(tr(u"c_Gesamtenergie") + unit(units::UnitText(TextCategory::Energy, dataUnit)),
        [&](const CompareColumn& c) { return threeDigits(c.row.W3 / energy, locale); });
    add(tr(u"c_Auslastung") + QStringLiteral(" W3 [%]"),
        [&](const CompareColumn& c) { return locale.toString(c.row.util, 'f', 0); });
    add(tr(u"c_GesEnergieProH") + unit(units::UnitText(TextCategory::EnergyPerHour, dataUnit)),
        [&](const CompareColumn& c) { return threeDigits(c.row.W4 / energy, locale); });
    add(tr(u"c_Auslastung") + QStringLiteral(" W4 [%]"),
        [&](const CompareColumn& c) { return locale.toString(c.row.utilHour, 'f', 0); });
    add(tr(u"c_Stuetzkraft") + unit(stopForceUnit(dataUnit)), [&](const CompareColumn& c) {
        return threeDigits(stopForceShown(c.row.supportForce, dataUnit), locale);
    });
    add(tr(u"k_Spitzenverzoegerung") + unit(stopDecelerationUnit(dataUnit)),
        [&](const CompareColumn& c) {
            return stopValue(c, stopDecelerationShown(c.stop.figures.peakDeceleration, dataUnit));
        });
    add(tr(u"k_Anhaltezeit") + QStringLiteral(" [ms]"),
        [&](const CompareColumn& c) { return stopValue(c, c.stop.figures.stopTime * 1000); });
    add(tr(u"k_Hub") + unit(stopStrokeUnit(dataUnit)), [&](const CompareColumn& c) {
        // row.stroke is in mm, so it is divided by 1000 to reuse the metre-based conversion. For
        // example, 50 mm becomes 0.05 m and shows 50 with a factor of 1.
        return threeDigits(stopStrokeShown(c.row.stroke / 1000, dataUnit), locale);
    });
    add(tr(u"c_sortPrice") + (currency.isEmpty() ? QString() : unit(currency)),
        [&](const CompareColumn& c) {
            // A price of 99999, 0 or less shows "-". With no currency, the price label has no unit
            // bracket.
            return c.row.price == 99999 || c.row.price <= 0 ? QStringLiteral("-")
                                                            : locale.toString(c.row.price, 'f', 2);
        });
    const bool guided = std::any_of(columns.begin(), columns.end(),
                                    [](const CompareColumn& c) { return c.guidance.has_value(); });
    // The three guidance rows appear only when at least one column has guidance. Columns without
    // it show "-" in them.
    if (guided) {
        // The locale's first decimal-point character, or '.' when it gives none, is the separator
        // handed to marginsList.
        const QChar separator = locale.decimalPoint().isEmpty() ? QLatin1Char('.')
                                                                : locale.decimalPoint().front();
        add(tr(u"w_Gesamtpreis") + (currency.isEmpty() ? QString() : unit(currency)),
            [&](const CompareColumn& c) {
                // On-request, zero and negative totals show "-" here, whereas totalPriceText
                // writes "on request".
                if (!c.guidance || c.guidance->totalPrice == qelresults::kPriceOnRequest ||
                    c.guidance->totalPrice <= 0)
                    return QStringLiteral("-");
                return locale.toString(c.guidance->totalPrice, 'f', 2);
            });
        add(tr(u"w_VerzLast") + unit(stopDecelerationUnit(dataUnit)),
            [&](const CompareColumn& c) {
                if (!c.guidance || !std::isfinite(c.guidance->decelPayload))
                    return QStringLiteral("-");
                return threeDigits(stopDecelerationShown(c.guidance->decelPayload, dataUnit),
                                   locale);
            });
        add(tr(u"w_Reserven"), [&](const CompareColumn& c) {
            const QString list =
                c.guidance ? marginsList(*c.guidance, caseId, separator) : QString();
            return list.isEmpty() ? QStringLiteral("-") : list;
        });
    }
    // A failed stop shows the no-curve text. Characteristic 1 names the linear model and 2 the
    // soft one, and any other value, 0 included, names the curve model.
    add(tr(u"k_Modell"), [&](const CompareColumn& c) {
        if (!c.stop.ok)
            return tr(u"k_KeinVerlauf");
        switch (c.stop.figures.characteristic) {
        case 1: return tr(u"k_ModellLinear");
        case 2: return tr(u"k_ModellSoft");
        default: return tr(u"k_ModellKurve");
        }
    });
    // Notes are the row's sentences with surrounding whitespace trimmed.
    add(tr(u"HinweisText"), [&](const CompareColumn& c) { return c.row.notes.trimmed(); });
    return out;
}

} // namespace bridge
