// SPDX-License-Identifier: MIT
// Unit systems of the program: the unit texts beside every input and result, the factors from
// imperial to metric values, the conversion registry used when an edit switches its unit, and
// the rule that finds the factor of a shown result from its unit text.
//
// The calculation library works in SI units only. `DataUnit` 1 is metric, 2 imperial; a value
// shown in the unit of the current `DataUnit` becomes metric by multiplying it with the factor of
// its category, and a metric value is shown by dividing it by that factor.
#pragma once

#include <QString>

#include <array>

namespace units {

inline constexpr int kMetric = 1;
inline constexpr int kImperial = 2;

// Categories of `UnitTexts`, in table order.
enum class TextCategory {
    Mass = 0,
    MomentOfInertia = 1,
    Speed = 2,
    AngularSpeed = 3,
    Force = 4,
    Temperature = 5,
    Power = 6,
    Torque = 7,
    Energy = 8,
    Length = 9,
    MillimetreLength = 10,
    Acceleration = 11,
    Time = 12,
    EnergyPerHour = 13,
    Pressure = 14,
};
inline constexpr int kTextCategories = 15;

// Categories of `UnitFactors`, in table order (time and energy per hour have texts only).
enum class FactorCategory {
    Mass = 0,
    MomentOfInertia = 1,
    Speed = 2,
    AngularSpeed = 3,
    Force = 4,
    Temperature = 5,
    Power = 6,
    Torque = 7,
    Energy = 8,
    Length = 9,
    MillimetreLength = 10,
    Acceleration = 11,
    Pressure = 12,
};
inline constexpr int kFactorCategories = 13;

// Builds the unit tables and the conversion registry; called once at start-up before any window
// is shown. Calling it again changes nothing.
void BuildUnitTables();
bool unitTablesBuilt();

// Unit text of a category in unit system `dataUnit` (1 or 2; anything else counts as metric).
const QString& UnitText(TextCategory c, int dataUnit);
// Factor from the unit of `dataUnit` to the metric unit of the category (1.0 when metric).
double UnitFactor(FactorCategory c, int dataUnit);

// Types of the conversion registry. Each belongs to one family; a conversion between two types
// of different families is a programming error (std::invalid_argument).
enum class UnitType {
    // distance family (base metre)
    Metre, Millimetre, Inch, Foot,
    // mass family (base kilogram)
    Kilogram, Pound,
    // temperature family (Celsius-Fahrenheit rule)
    Celsius, Fahrenheit,
    // the program's own families
    KilogramSquareMetre, PoundFootSecondSquared, // "MomentOfInertia"
    RadianPerSecond, DegreePerSecond,            // "AngularVelocity"
    Newton, PoundForce,                          // "Force"
    NewtonMetre, PoundInch,                      // "Torque"
    Bar, Psi,                                    // "Pressure"
    Kilowatt, Horsepower,                        // "Power"
};

// Family name of a type ("Distance", "Mass", "Temperature", "MomentOfInertia", ...).
QString familyOf(UnitType t);
// Name of a type within its family ("kgm²", "lb-ft-sec²", "m", "in", ...).
QString typeName(UnitType t);
// value × factor(from) ÷ factor(to); temperatures by °F = °C × 9/5 + 32.
double ConvertUnits(double value, UnitType from, UnitType to);

// Factor of a shown result value from its row description and unit text: the result display
// divides the metric value by it. For the unit text "inches" the caller states whether the
// metric value is in millimetres. `effectiveMassText` is the current text of c_EffektiveMasse.
double DisplayFactor(const QString& description, const QString& unitText, int dataUnit,
                     const QString& effectiveMassText, bool inchesFromMillimetres);

} // namespace units
