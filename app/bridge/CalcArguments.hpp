// SPDX-License-Identifier: MIT
// The arguments of one calculation as the calculation window builds them: the seven-character
// environment text, and the case identifier with its five case values and two masses, each
// input converted from the unit shown beside it into the SI unit the engine works in.
#pragma once

#include "Assign.hpp"

#include <QString>

#include <array>

namespace bridge {

// The option boxes of the window that the environment text is made of.
struct EnvironmentOptions {
    int groupCode = 0;
    bool cooling = false;         // cxKuehl
    bool stainless = false;       // cxEdelstahl
    bool dirt = false;            // cxSchmutz
    bool sensing = false;         // cxElektrisch
    bool pressureChamber = false; // cxDruckraumEinbau
    bool aggressiveMedia = false; // cxmedientalix (Talix and Quon)
    bool oiled = false;           // operating mode "geölt/gefettet" of the clamping products
    bool sixBar = true;           // operating pressure 6 bar of the clamping products
    int strokeUnit = 1;           // 1 millimetres, 2 inches
};

// Position 0 coolant (aggressive media for Talix and Quon), 1 stainless steel "2" or the route
// of the group ("3" Talix, "0" Quon), 2 dirt, 3 electrical sensing, 4 pressure chamber (6 bar for
// the clamping group, whose positions 0 to 3 are "0000" dry or "0100" oiled), 5 the EU product
// range "1", 6 the stroke unit.
QString buildEnvironmentText(const EnvironmentOptions& o);

// The case part of the engine's arguments.
struct CaseArguments {
    QString caseId;                 // empty when the caption names no case
    std::array<double, 5> values{}; // case inputs, SI units
    double mass1 = 0.0;             // kg (kgm² for the moment of inertia)
    double mass2 = 0.0;
};

// Builds the case arguments of `caseId` from the assigned inputs (units of `dataUnit`).
// `inertia`: the J/m choice is on the moment of inertia (cases 5, 7, 8, 9). The reaction time
// (slot 11) is passed only for the clamping group.
CaseArguments buildCaseArguments(const QString& caseId, const InputAssignment& inputs,
                                 int dataUnit, bool inertia, int groupCode);

// The temperature the engine receives, in degrees Celsius, from the edit's whole number and
// whether its unit label shows Fahrenheit.
double temperatureCelsius(double shown, bool fahrenheit);

// One input row as the calculation window labels it.
struct ShownInputRow {
    bool visible = false;
    bool descriptionShown = true; // row 2 ("m max") shares the description of row 1
    QString description, symbol, unit;
};
// The ten input rows of `caseId` as the window labels them after it set the case up: the
// texts of the case's row keys in the current language, the units of the J/m choice
// (`inertia`: moment of inertia) and, in the imperial unit system, every unit switched.
std::array<ShownInputRow, 10> shownInputRows(const QString& caseId, int dataUnit, bool inertia);

// `xtmp`: 0 for an emergency stop, otherwise the cycles per hour rounded.
int cyclesArgument(double cycles, bool emergencyStop);
// A value rounded to the nearest whole number, halves to the even neighbour.
int roundHalfEven(double v);

} // namespace bridge
