// SPDX-License-Identifier: MIT
#include "Units.hpp"

#include <stdexcept>

namespace units {

namespace {

// Each factor multiplies a value in the imperial unit into the metric unit of its category, e.g.
// 10 lb × kMassFactor = 4.5359237 kg; kMillimetreFactor instead turns inches into millimetres, and
// kSpeedFactor also serves feet and accelerations.
constexpr double kMassFactor = 0.45359237;
constexpr double kInertiaFactor = 1.355817962;
constexpr double kSpeedFactor = 0.3048;
constexpr double kAngularFactor = 0.017453293;
constexpr double kForceFactor = 4.448221615;
constexpr double kPowerFactor = 0.746;
constexpr double kTorqueFactor = 0.112984829044558;
constexpr double kLengthFactor = 0.0254;
constexpr double kMillimetreFactor = 25.4;
constexpr double kPressureFactor = 0.068947573;

// Column 0 of each row holds the metric entry and column 1 the imperial one; factors are zero
// until BuildUnitTables fills them, and built guards that filling.
struct Tables {
    std::array<std::array<QString, 2>, kTextCategories> texts;
    std::array<std::array<double, 2>, kFactorCategories> factors{};
    bool built = false;
};

// One function-local table, created on first use and shared by every caller in the program.
Tables& tables() {
    static Tables t;
    return t;
}

// Any dataUnit other than kImperial reads the metric column, e.g. 0 or 3.
int column(int dataUnit) { return dataUnit == kImperial ? 1 : 0; }

struct TypeInfo {
    const char* family;
    const char16_t* name;
    double factor; // to the family's base unit
};

// Each factor is to the base unit of the family; Celsius and Fahrenheit carry 1.0 because
// ConvertUnits treats them with their own formulas.
TypeInfo info(UnitType t) {
    switch (t) {
    case UnitType::Metre: return {"Distance", u"m", 1.0};
    case UnitType::Millimetre: return {"Distance", u"mm", 0.001};
    case UnitType::Inch: return {"Distance", u"in", kLengthFactor};
    case UnitType::Foot: return {"Distance", u"ft", kSpeedFactor};
    case UnitType::Kilogram: return {"Mass", u"kg", 1.0};
    case UnitType::Pound: return {"Mass", u"lb", kMassFactor};
    case UnitType::Celsius: return {"Temperature", u"°C", 1.0};
    case UnitType::Fahrenheit: return {"Temperature", u"°F", 1.0};
    case UnitType::KilogramSquareMetre: return {"MomentOfInertia", u"kgm²", 1.0};
    case UnitType::PoundFootSecondSquared: return {"MomentOfInertia", u"lb-ft-sec²", kInertiaFactor};
    case UnitType::RadianPerSecond: return {"AngularVelocity", u"rad/s", 1.0};
    case UnitType::DegreePerSecond: return {"AngularVelocity", u"°/sec", kAngularFactor};
    case UnitType::Newton: return {"Force", u"N", 1.0};
    case UnitType::PoundForce: return {"Force", u"lbs", kForceFactor};
    case UnitType::NewtonMetre: return {"Torque", u"Nm", 1.0};
    case UnitType::PoundInch: return {"Torque", u"lbs-in", kTorqueFactor};
    case UnitType::Bar: return {"Pressure", u"bar", 1.0};
    case UnitType::Psi: return {"Pressure", u"psi", kPressureFactor};
    case UnitType::Kilowatt: return {"Power", u"kW", 1.0};
    case UnitType::Horsepower: return {"Power", u"HP", kPowerFactor};
    }
    // Reached only for a value outside the listed enumerators.
    throw std::invalid_argument("unknown unit type");
}

} // namespace

void BuildUnitTables() {
    Tables& t = tables();
    // The early return makes repeated calls leave the tables as they are.
    if (t.built)
        return;
    const auto text = [&](TextCategory c, const char16_t* metric, const char16_t* imperial) {
        t.texts[static_cast<size_t>(c)] = {QString::fromUtf16(metric), QString::fromUtf16(imperial)};
    };
    text(TextCategory::Mass, u"kg", u"lbs");
    text(TextCategory::MomentOfInertia, u"kgm²", u"lb-ft-sec²");
    text(TextCategory::Speed, u"m/s", u"ft/sec");
    text(TextCategory::AngularSpeed, u"rad/s", u"°/sec");
    text(TextCategory::Force, u"N", u"lbs");
    text(TextCategory::Temperature, u"°C", u"°F");
    text(TextCategory::Power, u"kW", u"Hp");
    text(TextCategory::Torque, u"Nm", u"lbs-in");
    text(TextCategory::Energy, u"Nm", u"in lbs");
    text(TextCategory::Length, u"m", u"inches");
    text(TextCategory::MillimetreLength, u"mm", u"inches");
    text(TextCategory::Acceleration, u"m/s²", u"ft/sec²");
    text(TextCategory::Time, u"s", u"sec");
    text(TextCategory::EnergyPerHour, u"Nm/h", u"in lbs/h");
    text(TextCategory::Pressure, u"bar", u"psi");

    const auto factor = [&](FactorCategory c, double imperial) {
        t.factors[static_cast<size_t>(c)] = {1.0, imperial};
    };
    factor(FactorCategory::Mass, kMassFactor);
    factor(FactorCategory::MomentOfInertia, kInertiaFactor);
    factor(FactorCategory::Speed, kSpeedFactor);
    factor(FactorCategory::AngularSpeed, kAngularFactor);
    factor(FactorCategory::Force, kForceFactor);
    // Both columns hold 1.0, so UnitFactor never scales a temperature.
    factor(FactorCategory::Temperature, 1.0);
    factor(FactorCategory::Power, kPowerFactor);
    factor(FactorCategory::Torque, kTorqueFactor);
    factor(FactorCategory::Energy, kTorqueFactor);
    factor(FactorCategory::Length, kLengthFactor);
    factor(FactorCategory::MillimetreLength, kMillimetreFactor);
    factor(FactorCategory::Acceleration, kSpeedFactor);
    factor(FactorCategory::Pressure, kPressureFactor);
    t.built = true;
}

bool unitTablesBuilt() { return tables().built; }

const QString& UnitText(TextCategory c, int dataUnit) {
    // Builds the tables on demand, so it also works before start-up; the reference points into the
    // static table and stays valid.
    BuildUnitTables();
    return tables().texts[static_cast<size_t>(c)][static_cast<size_t>(column(dataUnit))];
}

double UnitFactor(FactorCategory c, int dataUnit) {
    BuildUnitTables();
    return tables().factors[static_cast<size_t>(c)][static_cast<size_t>(column(dataUnit))];
}

QString familyOf(UnitType t) { return QString::fromLatin1(info(t).family); }

QString typeName(UnitType t) { return QString::fromUtf16(info(t).name); }

double ConvertUnits(double value, UnitType from, UnitType to) {
    const TypeInfo a = info(from);
    const TypeInfo b = info(to);
    // Families are compared before identity, so even a type converted into itself must name a
    // known family.
    if (QString::fromLatin1(a.family) != QString::fromLatin1(b.family))
        throw std::invalid_argument("unit types of different families");
    if (from == to)
        return value;
    if (from == UnitType::Celsius && to == UnitType::Fahrenheit)
        return value * 9.0 / 5.0 + 32.0;
    if (from == UnitType::Fahrenheit && to == UnitType::Celsius)
        return (value - 32.0) * 5.0 / 9.0;
    // Example: 2 in to mm gives 2 × 0.0254 ÷ 0.001 = 50.8; 212 °F to °C gives (212 − 32) × 5 ÷ 9 =
    // 100 by the line above.
    return value * a.factor / b.factor;
}

double DisplayFactor(const QString& description, const QString& unitText, int dataUnit,
                     const QString& effectiveMassText, bool inchesFromMillimetres) {
    // Every metric row shows the metric value unchanged, whatever its text.
    if (dataUnit != kImperial)
        return 1.0;
    if (unitText == u"in lbs" || unitText == u"lbs-in" || unitText == u"in lbs/h")
        return kTorqueFactor;
    // "lbs" is a mass only for the effective-mass row; e.g. a result of 44.48 N in any other "lbs"
    // row shows as 44.48 ÷ 4.448221615 ≈ 10.
    if (unitText == u"lbs")
        return description == effectiveMassText ? kMassFactor : kForceFactor;
    if (unitText == u"ft/sec²" || unitText == u"ft/sec")
        return kSpeedFactor;
    if (unitText == u"inches")
        return inchesFromMillimetres ? kMillimetreFactor : kLengthFactor;
    // Imperial texts not listed here, such as "psi" or "Hp", return 1.0.
    return 1.0;
}

} // namespace units
