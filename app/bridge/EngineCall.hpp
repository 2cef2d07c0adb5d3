// SPDX-License-Identifier: MIT
// One call of the engine's calculation entry through the bound library, and the copy of its
// answer into the window's result table.
#pragma once

#include "Results.hpp"

#include <QString>

#include <array>

namespace qelload {
struct QellibApi;
}
using QellibApi = qelload::QellibApi;

namespace bridge {

// The arguments of `Qelapplication` as the calculation window fills them.
struct EngineArguments {
    QString caseId;
    QString environment; // EnvironmentText
    QString currency;
    int category = 0;
    int cycles = 0;      // xtmp: 0 for an emergency stop
    int absorbers = 1;   // numbertmp
    int angular = 0;     // opttmp
    int hitMode = 0;     // xtmp1
    int orderId = 1;     // SortIndex
    double mass1 = 0, mass2 = 0;
    double stroke = 0;   // 0: "Auto"
    double temperature = 20; // °C
    std::array<double, 5> values{};
};

struct EngineAnswer {
    int count = 0;  // rows copied
    int error = 0;  // the engine's error code
    // Why there is no answer: the library's failure (an error code with QelgetLastFailure, a
    // catalogue table, password picture or alias file that cannot be read) or the complaint
    // about an argument no calculation takes. Empty when the library answered.
    QString failure;
    // A failed calculation is no offer: the table then holds no rows, whatever the library
    // returned, and every caller (window, print, qelcalc, web) says what failed instead.
    bool failed() const { return !failure.isEmpty(); }
};

// Why `args` cannot be calculated: a mass, speed, stroke, temperature or case value that is no
// finite number or is negative, strokes per hour below 0 or an absorber count below 1. The
// complaint names the argument; empty when every argument is in range. The window, project
// files, qelcalc and the web server all run it (runCalculation runs it first).
QString argumentComplaint(const EngineArguments& args);

// Calls `Qelapplication` with twelve result elements per array, resets the table and copies the
// returned rows into it (rows 1 .. count), with the special-type designation and the note
// markers replaced. `dataUnit` is the unit system of the averaged support force. Arguments
// with a complaint are not passed to the library; a failure of the library leaves the table
// empty (see EngineAnswer::failure).
EngineAnswer runCalculation(const QellibApi& api, const EngineArguments& args, int dataUnit,
                            ResultTable& table);

// The figures of a load that nothing fits, as far as they do not depend on a product: the
// engine computes the load at two given strokes (its given-stroke row), and a figure that is the
// same at both belongs to the load; the others need a product's stroke and are NaN, as are the
// utilisations. Groups without a given-stroke row (profile dampers, damping plates, clamping)
// know no figure. The engine's last calculation is the second probe afterwards.
ResultRow knownLoadFigures(const QellibApi& api, EngineArguments args, int dataUnit);
// Whether a figure of knownLoadFigures() is known.
bool figureKnown(double v);

} // namespace bridge
