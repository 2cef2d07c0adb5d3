// SPDX-License-Identifier: MIT
#include "UnitSwitch.hpp"

#include "Assign.hpp"
#include "Units.hpp"
#include "core/Translations.hpp"

#include <QLocale>

#include <cmath>

namespace bridge {

UnitSwitchTexts unitSwitchTexts() {
    // The order must follow the fields of UnitSwitchTexts (driveForce, totalDriveForce,
    // clampingForce, dropHeight, driveTorque); the texts are looked up on each call, so they
    // follow the current language.
    return {TranslateKey(u"fall2st6"), TranslateKey(u"c_AntriebskraftGesamt"),
            TranslateKey(u"h_Klemmkraft"), TranslateKey(u"c_Fallhoehe"),
            TranslateKey(u"fall5st6")};
}

namespace {

using units::UnitType;

// The outcome of looking up one label: the new label text, the registry types to convert from and
// into, and the accepted range of the new unit when the switch is between Celsius and Fahrenheit.
struct Rule {
    QString to;
    std::optional<UnitType> from;    // the conversion, when the value is converted
    std::optional<UnitType> into;
    std::optional<TemperatureRange> range;
};

// Compares the exact label text and returns at the first match. Ambiguous texts consult the
// description: "lbs" under a drive, total drive or clamping force converts as a force to "N",
// otherwise as a mass to "kg"; "inches" under a drop height goes to "m", otherwise to "mm"; "Nm"
// becomes "lbs-in" for the drive torque and "in lbs" elsewhere.
Rule rule(const QString& u, const QString& category, const UnitSwitchTexts& t) {
    using U = UnitType;
    const auto r = [](const char16_t* to, std::optional<U> a = {}, std::optional<U> b = {},
                      std::optional<TemperatureRange> range = {}) {
        return Rule{QString::fromUtf16(to), a, b, range};
    };
    if (u == u"kg")
        return r(u"lbs", U::Kilogram, U::Pound);
    if (u == u"lbs") {
        if (category == t.driveForce || category == t.totalDriveForce || category == t.clampingForce)
            return r(u"N", U::PoundForce, U::Newton);
        return r(u"kg", U::Pound, U::Kilogram);
    }
    if (u == u"kgm²")
        return r(u"lb-ft-sec²", U::KilogramSquareMetre, U::PoundFootSecondSquared);
    if (u == u"lb-ft-sec²")
        return r(u"kgm²", U::PoundFootSecondSquared, U::KilogramSquareMetre);
    // Speeds reuse the metre and foot types, since per second cancels out of the ratio.
    if (u == u"m/s")
        return r(u"ft/sec", U::Metre, U::Foot);
    if (u == u"ft/sec")
        return r(u"m/s", U::Foot, U::Metre);
    if (u == u"rad/s")
        return r(u"°/sec", U::RadianPerSecond, U::DegreePerSecond);
    if (u == u"°/sec")
        return r(u"rad/s", U::DegreePerSecond, U::RadianPerSecond);
    if (u == u"m")
        return r(u"inches", U::Metre, U::Inch);
    if (u == u"mm")
        return r(u"inches", U::Millimetre, U::Inch);
    if (u == u"inches") {
        if (category == t.dropHeight)
            return r(u"m", U::Inch, U::Metre);
        return r(u"mm", U::Inch, U::Millimetre);
    }
    if (u == u"N")
        return r(u"lbs", U::Newton, U::PoundForce);
    if (u == u"Nm")
        return r(category == t.driveTorque ? u"lbs-in" : u"in lbs", U::NewtonMetre, U::PoundInch);
    if (u == u"lbs-in" || u == u"in lbs")
        return r(u"Nm", U::PoundInch, U::NewtonMetre);
    if (u == u"Nm/h")
        return r(u"in lbs/h", U::NewtonMetre, U::PoundInch);
    if (u == u"in lbs/h")
        return r(u"Nm/h", U::PoundInch, U::NewtonMetre);
    if (u == u"bar")
        return r(u"psi", U::Bar, U::Psi);
    if (u == u"psi")
        return r(u"bar", U::Psi, U::Bar);
    if (u == u"kW")
        return r(u"Hp", U::Kilowatt, U::Horsepower);
    if (u == u"Hp")
        return r(u"kW", U::Horsepower, U::Kilowatt);
    // Accelerations convert with the ratio of metre and foot.
    if (u == u"m/s²")
        return r(u"ft/sec²", U::Metre, U::Foot);
    if (u == u"ft/sec²")
        return r(u"m/s²", U::Foot, U::Metre);
    if (u == u"°C")
        return r(u"°F", U::Celsius, U::Fahrenheit, kFahrenheitRange);
    if (u == u"°F")
        return r(u"°C", U::Fahrenheit, U::Celsius, kCelsiusRange);
    // An unknown text keeps its label and carries no types, so both switch functions leave the
    // value untouched.
    return Rule{u, {}, {}, {}};
}

} // namespace

QString formatSignificant(double v, QChar separator) {
    // Example: 12345678.9 gives "1.234568e+07" in the general format, so it is rewritten with no
    // decimals as "12345679"; 0.00001234 gives "1.234e-05" and becomes "0.000012" with six
    // decimals.
    QString text = QLocale::c().toString(v, 'g', 7);
    // The general format writes large and small numbers with an exponent; the edits take none.
    if (text.contains(u'e'))
        text = QLocale::c().toString(v, 'f', std::abs(v) >= 1.0 ? 0 : 6);
    // Zeros are trimmed only after a decimal point, so "1200" keeps its zeros.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // The separator is swapped last, so the trimming above only has to look for '.'.
    if (separator != u'.')
        text.replace(u'.', separator);
    return text;
}

UnitSwitchResult SwitchUnits(bool convert, const QString& category, const QString& unit,
                             const QString& value, const UnitSwitchTexts& texts, QChar separator) {
    const Rule r = rule(unit, category, texts);
    UnitSwitchResult out{r.to, value, r.range};
    // Without conversion, with an empty edit or with a label that names no pair, only the label
    // changes.
    if (!convert || value.trimmed().isEmpty() || !r.from || !r.into)
        return out;
    const std::optional<double> v = parseDecimal(value, separator);
    if (!v)
        return out;
    // Example: 100 kg converts to 100 × 1 ÷ 0.45359237 = 220.46226 lbs, written "220.4623"; 25 °C
    // becomes 77 °F.
    const double converted = units::ConvertUnits(*v, *r.from, *r.into);
    // The temperature edit holds whole degrees.
    out.value = r.range ? QString::number(std::lround(converted))
                        : formatSignificant(converted, separator);
    return out;
}

UnitSwitchResult SwitchKeptUnits(KeptInput& kept, const QString& category, const QString& unit,
                                 const QString& value, const UnitSwitchTexts& texts,
                                 QChar separator, int from) {
    const Rule r = rule(unit, category, texts);
    UnitSwitchResult out{r.to, value, r.range};
    // An empty or unconvertible edit drops what was kept, so a later typed value starts clean.
    if (value.trimmed().isEmpty() || !r.from || !r.into) {
        kept = {};
        return out;
    }
    // Starts anew when nothing is kept or the text differs from what the last switch wrote;
    // otherwise the typed text and metric value from the earlier switch are reused and the shown
    // text is not parsed again.
    if (kept.typedUnit == 0 || value != kept.shown) {
        const std::optional<double> v = parseDecimal(value, separator);
        if (!v) {
            kept = {};
            return out;
        }
        kept.typed = value;
        kept.typedUnit = from;
        // Example: "10" typed in lbs as a mass uses the lbs-to-kg rule and keeps 4.5359237; a
        // value typed in metric is kept as parsed.
        kept.metric = from == units::kImperial ? units::ConvertUnits(*v, *r.from, *r.into) : *v;
    }
    const int to = from == units::kImperial ? units::kMetric : units::kImperial;
    // Trace: switching that "10" lbs to metric shows "4.535924"; switching back finds the text
    // unchanged, returns to the typed system and shows "10" again, not a reconverted rounding.
    if (to == kept.typedUnit) {
        out.value = kept.typed;
    } else {
        // Switching to metric shows the kept value; to imperial, the rule converts from metric.
        const double shown =
            to == units::kMetric ? kept.metric : units::ConvertUnits(kept.metric, *r.from, *r.into);
        out.value = r.range ? QString::number(std::lround(shown)) : formatSignificant(shown, separator);
    }
    // Recording the written text lets the next switch and keptMetricValue tell a user edit from a
    // switch result.
    kept.shown = out.value;
    return out;
}

std::optional<double> keptMetricValue(const KeptInput& kept, const QString& text, int shownUnit) {
    // After the trace above, an edit still showing "4.535924" in metric yields 4.5359237 instead
    // of the rounded text.
    if (kept.typedUnit == 0 || kept.typedUnit == shownUnit || text.trimmed().isEmpty() ||
        text != kept.shown)
        return std::nullopt;
    return kept.metric;
}

} // namespace bridge
