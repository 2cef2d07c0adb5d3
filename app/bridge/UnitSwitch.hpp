// SPDX-License-Identifier: MIT
// Switching one input of the calculation window between metric and imperial units.
//
// The unit beside an input is a label naming the unit; a switch rewrites it to the other unit of
// its pair and converts the value in the edit. Labels are toggled, not set: a switch applied to
// a row that shows imperial units gives the metric ones back. Texts that name no unit of a pair
// ("-", "1/h", "°") leave the row as it is. Where one unit text belongs to two pairs ("lbs" is a
// mass and a force, "inches" a drop height and a stroke length, "Nm" a torque and an energy),
// the row's description decides.
#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace bridge {

// Current-language texts of the descriptions that decide ambiguous unit texts.
struct UnitSwitchTexts {
    QString driveForce;      // fall2st6
    QString totalDriveForce; // c_AntriebskraftGesamt
    QString clampingForce;   // h_Klemmkraft
    QString dropHeight;      // c_Fallhoehe
    QString driveTorque;     // fall5st6
};
// The texts of the current translation table.
UnitSwitchTexts unitSwitchTexts();

// Accepted range of the temperature edit.
struct TemperatureRange {
    int minimum;
    int maximum;
};
inline constexpr TemperatureRange kCelsiusRange{-50, 150};
inline constexpr TemperatureRange kFahrenheitRange{-58, 302};

struct UnitSwitchResult {
    QString unit;  // the new label text (the old one when the text names no unit pair)
    QString value; // the edit's new text
    // Set when the switch moved between degrees Celsius and Fahrenheit.
    std::optional<TemperatureRange> temperatureRange;
};

// `SwitchUnits`: the switch of one input with unit label `unit`, description `category` and
// edit text `value`. With `convert` and a value that is a number (decimal `separator`), the
// value is converted and written with seven significant digits (a temperature in whole degrees,
// as its edit takes them); otherwise, and for an empty edit, only the label changes.
UnitSwitchResult SwitchUnits(bool convert, const QString& category, const QString& unit,
                             const QString& value, const UnitSwitchTexts& texts, QChar separator);

// What one input keeps across unit switches, so that switching back and forth changes no value:
// the text as the user typed it, the unit system it was typed in, and the value it stands for
// in the metric unit of its row, converted once from the typed text. An edit whose text is no
// longer the one the last switch wrote (the user changed it) starts anew from its text.
struct KeptInput {
    QString shown;     // the text the last switch wrote into the edit
    QString typed;     // the text as typed
    int typedUnit = 0; // units::kMetric or units::kImperial; 0: nothing kept
    double metric = 0.0;
};

// The switch of one input from unit system `from` to the other one that keeps its value: like
// SwitchUnits with conversion, but the new text is the typed text when the switch returns to the
// system it was typed in, and otherwise the kept metric value converted once (never the rounded
// text shown before).
UnitSwitchResult SwitchKeptUnits(KeptInput& kept, const QString& category, const QString& unit,
                                 const QString& value, const UnitSwitchTexts& texts,
                                 QChar separator, int from);

// The exact metric value of an edit that shows `text` in unit system `shownUnit`, when that text
// is a kept value converted by a switch; nullopt when the text is read as it stands (typed in
// this unit system, changed since the switch, or empty).
std::optional<double> keptMetricValue(const KeptInput& kept, const QString& text, int shownUnit);

// A number in the general format with seven significant digits and `separator`.
QString formatSignificant(double v, QChar separator);

} // namespace bridge
