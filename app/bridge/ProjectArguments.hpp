// SPDX-License-Identifier: MIT
// The calculation a project file stores, as the calculation window would run it after taking
// the project over: the inputs assigned and checked, and the engine's arguments built by the
// same rules (case values in SI units, environment text, stroke, temperature, cycles).
#pragma once

#include "Assign.hpp"
#include "EngineCall.hpp"
#include "core/ProjectFile.hpp"

namespace bridge {

struct ProjectCalculation {
    QString caseId;           // empty when the project names no case
    int groupCode = 0;
    InputAssignment inputs;   // with CheckMessages: empty when the calculation may run
    EngineArguments arguments;
};

// Whether a project answers the emergency-stop chooser with the Talix dampers: its stored type
// is a Talix type (or, without a stored type, its group is Talix).
bool restoresAsTalix(const projectfile::Project& p);
// The product group a project calculates in: its own, or Talix where it stores an emergency
// stop the chooser answers with Talix (shock-absorber groups only).
int restoredGroupCode(const projectfile::Project& p);

// Builds the calculation of a read project (number texts with decimal `separator`). The sort
// order is the first of its list, as in a new window.
ProjectCalculation projectCalculation(const projectfile::Project& p, const QString& currency,
                                      QChar separator);

} // namespace bridge
