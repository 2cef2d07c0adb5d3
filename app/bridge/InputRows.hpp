// SPDX-License-Identifier: MIT
// The labels of the calculation window's ten input rows (description, symbol, unit, shown) as
// rules: the window applies them to its rows, a print made without a window applies them in the
// order of a fresh window taking a project over.
#pragma once

#include "core/CaseCatalogue.hpp"

#include <QString>

#include <array>

namespace bridge {

struct InputRowLabel {
    QString description, symbol, unit;
    bool visible = false;
};
using InputRowLabels = std::array<InputRowLabel, kInputRows>;

// The rows of a case in metric units, in the current language: the rows the case shows get
// their texts, the others are hidden and keep theirs. The m max row has no description.
void applyCaseRows(InputRowLabels& rows, const QString& caseId);
// The J/m choice (cases 5, 7, 8, 9): texts and units of rows 1 to 3 for a mass (`onMass`) or a
// moment of inertia, in unit system `dataUnit`; row 8 (case 9: rows 8 and 9) shows for a mass,
// row 8 (case 9: row 9) hides for a moment of inertia.
void applyInertiaChoice(InputRowLabels& rows, bool onMass, const QString& caseId, int dataUnit);
// The units of rows 1 to 3 alone for the J/m choice.
void applyInertiaChoiceUnits(InputRowLabels& rows, bool onMass, int dataUnit);
// Row 4: the emergency stop, clamping or braking cycles per hour, or strokes per hour.
QString row4Description(bool emergencyStop, int groupCode);
// Row 4's unit: none ("-") for an emergency stop.
QString row4Unit(bool emergencyStop);
// Row 5: the number of absorbers, Talix dampers, clamping elements or damping plates.
QString row5Description(int groupCode);
// The units of every row switched to the other unit system (the descriptions say which unit
// pair a row has; the m max row is read with row 1's).
void switchRowUnits(InputRowLabels& rows);

// The rows of a fresh window set up for `caseId` in `dataUnit` that took over a project with
// the J/m choice `onMass`, product group `groupCode` and emergency stop.
InputRowLabels restoredInputRows(const QString& caseId, bool onMass, int groupCode,
                                 bool emergencyStop, int dataUnit);

} // namespace bridge
