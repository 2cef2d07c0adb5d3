// SPDX-License-Identifier: MIT
#include "CalcArguments.hpp"

#include "ProductGroup.hpp"
#include "UnitSwitch.hpp"
#include "Units.hpp"
#include "core/CaseCatalogue.hpp"
#include "core/Translations.hpp"

#include <cfenv>
#include <climits>
#include <cmath>

namespace bridge {

// Builds seven characters: the clamping branch writes four fixed characters plus the 6-bar bit,
// and every other group writes five, then both add "1" and the stroke unit. Example: a group that
// is neither clamping nor Talix/Quon, with cooling and stainless on, the other boxes off and
// stroke unit 1, gives "12000" + "1" + "1" = "1200011".
QString buildEnvironmentText(const EnvironmentOptions& o) {
    const auto bit = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    QString t;
    if (isClampingGroup(o.groupCode)) {
        t = o.oiled ? QStringLiteral("0100") : QStringLiteral("0000");
        t += bit(o.sixBar);
    } else {
        if (isTalixOrQuon(o.groupCode))
            t += bit(o.aggressiveMedia);
        else
            t += bit(o.cooling);
        if (o.groupCode == kTalix)
            t += QLatin1Char('3');
        else if (o.groupCode == kQuon)
            t += QLatin1Char('0');
        else
            t += o.stainless ? QLatin1Char('2') : QLatin1Char('0');
        t += bit(o.dirt);
        t += bit(o.sensing);
        t += bit(o.pressureChamber);
    }
    t += QLatin1Char('1');
    // Any stroke unit other than 2 writes '1', including values that are neither 1 nor 2.
    t += o.strokeUnit == 2 ? QLatin1Char('2') : QLatin1Char('1');
    return t;
}

int roundHalfEven(double v) {
    if (!std::isfinite(v))
        return 0;
    // The result depends on the current floating-point rounding mode, so 2.5 gives 2 and 3.5 gives
    // 4 only while that mode is to-nearest.
    const double r = std::nearbyint(v); // default rounding mode: halves to even
    // The limits are checked before the cast because converting a double outside the int range is
    // undefined behaviour. For example, 1e10 gives INT_MAX, and NaN or infinity gives 0 from the
    // check above.
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

int cyclesArgument(double cycles, bool emergencyStop) {
    // An emergency stop passes 0 whatever cycle count was entered.
    return emergencyStop ? 0 : roundHalfEven(cycles);
}

double temperatureCelsius(double shown, bool fahrenheit) {
    return fahrenheit ? units::ConvertUnits(shown, units::UnitType::Fahrenheit, units::UnitType::Celsius)
                      : shown;
}

CaseArguments buildCaseArguments(const QString& caseId, const InputAssignment& inputs,
                                 int dataUnit, bool inertia, int groupCode) {
    using units::FactorCategory;
    // Gives the factor that turns a value shown in `dataUnit` into the SI unit of category `c`.
    const auto f = [dataUnit](FactorCategory c) { return units::UnitFactor(c, dataUnit); };
    const auto V = [&inputs](int row) { return inputs.value(row); };
    // A value converted by a unit switch and not edited since counts with its exact metric value.
    const auto si = [&](int row, FactorCategory c) {
        const std::optional<double> metric = inputs.metricValue(row);
        return metric ? *metric : V(row) * f(c);
    };
    const auto speed = [&](int row) { return si(row, FactorCategory::Speed); };
    const auto force = [&](int row) { return si(row, FactorCategory::Force); };
    const auto energy = [&](int row) { return si(row, FactorCategory::Energy); };
    const auto height = [&](int row) { return si(row, FactorCategory::Length); };
    // The MillimetreLength factor yields millimetres, and the division by 1000 then gives the
    // metres the engine takes.
    const auto mm = [&](int row) { return si(row, FactorCategory::MillimetreLength) / 1000.0; };
    const auto mass = [&](int row) { return si(row, FactorCategory::Mass); };
    // The reaction time in row 11 goes in unconverted, and only for clamping groups; other groups
    // get 0 in the slot that would hold it.
    const double t = isClampingGroup(groupCode) ? V(11) : 0.0;

    CaseArguments a;
    // Rows 1 and 2 are read as masses up front; the inertia branch and cases 20/21 overwrite them.
    a.mass1 = mass(1);
    a.mass2 = mass(2);
    auto& s = a.values;
    // Compares whole strings exactly, so "6.1" does not match "6.1a".
    const auto is = [&caseId](std::initializer_list<const char16_t*> ids) {
        for (const char16_t* id : ids)
            if (caseId == QStringView(id))
                return true;
        return false;
    };

    // Each branch fills the five slots in the order that case uses. Unused slots are 0, and `t`
    // takes the first slot after the case's own inputs.
    if (is({u"1", u"10"})) {
        s = {speed(3), t, 0, 0, 0};
    } else if (is({u"2", u"2.1", u"2.2"})) {
        s = {speed(3), force(6), t, 0, 0};
    } else if (is({u"3"})) {
        s = {speed(3), V(7), si(6, FactorCategory::Power), energy(8), t};
    } else if (is({u"4"})) {
        s = {speed(3), V(6), 0, 0, 0};
    } else if (is({u"5", u"7", u"8", u"9"})) {
        // With the inertia choice, row 3 is an angular speed and rows 1 and 2 are moments of
        // inertia, replacing the masses set above.
        const double v0 = inertia ? si(3, FactorCategory::AngularSpeed) : speed(3);
        if (inertia) {
            a.mass1 = si(1, FactorCategory::MomentOfInertia);
            a.mass2 = si(2, FactorCategory::MomentOfInertia);
        }
        // Case 9 takes a force and three lengths, while cases 5, 7 and 8 take a torque, two
        // lengths and a zero.
        if (caseId == u"9")
            s = {v0, force(6), mm(7), mm(8), mm(9)};
        else
            s = {v0, si(6, FactorCategory::Torque), mm(7), mm(8), 0};
    } else if (is({u"6"})) {
        s = {height(3), speed(6), t, 0, 0};
    } else if (is({u"6.1"})) {
        s = {speed(7), height(3), V(6), t, 0};
    } else if (is({u"6.1a", u"6.1b"})) {
        s = {speed(3), V(6), force(7), t, 0};
    } else if (is({u"6.2", u"6.2a"})) {
        s = {height(3), mm(6), mm(7), 0, 0};
    } else if (is({u"19", u"22"})) {
        s = {speed(3), force(6), energy(7), 0, 0};
    } else if (is({u"20", u"21"})) {
        s = {speed(3), force(6), speed(8), energy(9), 0};
        // Cases 20 and 21 take the second mass from row 7; the value of row 2 set above is
        // discarded.
        a.mass2 = mass(7);
    } else {
        // For an unknown case, the masses from rows 1 and 2 stay set and all values stay 0, but
        // `caseId` stays empty.
        return a; // no case: no identifier
    }
    a.caseId = caseId;
    return a;
}

std::array<ShownInputRow, 10> shownInputRows(const QString& caseId, int dataUnit, bool inertia) {
    std::array<ShownInputRow, 10> out;
    const CaseRows rows = caseRows(caseId);
    for (size_t i = 0; i < out.size(); ++i) {
        const RowSpec& spec = rows[i];
        ShownInputRow& r = out[i];
        // Invisible rows keep their defaults: empty texts and `descriptionShown` true.
        r.visible = spec.visible;
        if (!spec.visible)
            continue;
        QStringList symbol;
        for (const QString& key : spec.symbolKeys)
            symbol << TranslateKey(key);
        // Each symbol key is translated separately and the parts are joined with spaces.
        r.symbol = symbol.join(u' ');
        r.description = spec.descriptionKey.isEmpty() ? QString() : TranslateKey(spec.descriptionKey);
        // Is false for a row without a description key, which is how row 2 ends up sharing row 1's
        // description.
        r.descriptionShown = !spec.descriptionKey.isEmpty();
        r.unit = TranslateKey(spec.unitKey);
    }
    // The J/m choice decides the units of rows 1 to 3, in metric units first.
    if (caseHasInertiaChoice(caseId)) {
        using units::TextCategory;
        const TextCategory mass = inertia ? TextCategory::MomentOfInertia : TextCategory::Mass;
        // These units are written in metric first because the imperial step below switches
        // whatever stands here, so the order matters.
        out[0].unit = units::UnitText(mass, units::kMetric);
        out[1].unit = units::UnitText(mass, units::kMetric);
        out[2].unit = units::UnitText(inertia ? TextCategory::AngularSpeed : TextCategory::Speed,
                                      units::kMetric);
    }
    if (dataUnit == units::kImperial) {
        const UnitSwitchTexts texts{TranslateKey(u"fall2st6"), TranslateKey(u"c_AntriebskraftGesamt"),
                                    TranslateKey(u"h_Klemmkraft"), TranslateKey(u"c_Fallhoehe"),
                                    TranslateKey(u"fall5st6")};
        for (size_t i = 0; i < out.size(); ++i) {
            // The m max row shares the description of row 1.
            const QString& category = (i == 1 ? out[0] : out[i]).description;
            // Only the switched unit text is kept; an empty value text is passed.
            out[i].unit = SwitchUnits(false, category, out[i].unit, QString(), texts, u'.').unit;
        }
    }
    return out;
}

} // namespace bridge
