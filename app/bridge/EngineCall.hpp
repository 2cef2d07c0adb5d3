// SPDX-License-Identifier: MIT
// One call of the engine's calculation entry through the bound library, and the copy of its
// answer into the window's result table.
#pragma once

#include "Results.hpp"

#include <QString>

#include <array>
#include <climits>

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

// A category cell the library did not write.
inline constexpr int kNotWritten = INT32_MIN;

// One row of the engine's answer as the library writes it: the designation and the note text
// with their markers, the figures in SI units (NaN where the library wrote nothing).
struct RawRow {
    QString article;
    QString notes;
    double priceWeb = 0;
    ResultRow figures; // designation and notes left empty; picture and category set
};
struct RawAnswer {
    int count = 0;  // rows written (0 .. kEngineRows)
    int error = 0;  // the engine's error code
    QString failure; // as EngineAnswer::failure
    std::array<RawRow, kEngineRows> rows;
};

// Calls `Qelapplication` with twelve result elements per array and copies what it wrote.
// Arguments with a complaint are not passed to the library; a failure of the library is
// told in `failure` (its rows are kept as written, but copyIntoTable copies none of them).
RawAnswer runRawCalculation(const QellibApi& api, const EngineArguments& args);

// Calls `Qelapplication` with twelve result elements per array, resets the table and copies the
// returned rows into it (rows 1 .. count), with the special-type designation and the note
// markers replaced. `dataUnit` is the unit system of the averaged support force. Arguments
// with a complaint are not passed to the library; a failure of the library leaves the table
// empty (see EngineAnswer::failure).
EngineAnswer runCalculation(const QellibApi& api, const EngineArguments& args, int dataUnit,
                            ResultTable& table);
// The second half of runCalculation: the table reset and the rows of `raw` copied into it, the
// markers of designations and notes replaced in the current language (`absorbers` as passed to
// the engine). A server calls the engine under its lock and copies outside it.
EngineAnswer copyIntoTable(const RawAnswer& raw, int absorbers, int dataUnit, ResultTable& table);

// The figures of a load that nothing fits, as far as they do not depend on a product: the
// engine computes the load at two given strokes (its given-stroke row), and a figure that is the
// same at both belongs to the load; the others need a product's stroke and are NaN, as are the
// utilisations. Groups without a given-stroke row (profile dampers, damping plates, clamping)
// know no figure. The engine's last calculation is the second probe afterwards.
ResultRow knownLoadFigures(const QellibApi& api, EngineArguments args, int dataUnit);
// Whether a figure of knownLoadFigures() is known.
bool figureKnown(double v);

} // namespace bridge
