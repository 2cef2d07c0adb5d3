// SPDX-License-Identifier: MIT
// The stop of one to three result rows as the window and the prints show it: force over stroke
// and deceleration over time in the window's unit system and language, peak values and stopping
// time labelled, one curve per row overlaid for a comparison. Plain rules (QtCore); the plots
// are drawn by app/plot.
#pragma once

#include "Results.hpp"
#include "StopCall.hpp"
#include "Sizing.hpp"
#include "plot/PlotSpec.hpp"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace bridge {

struct StopEntry {
    QString designation;
    qelresults::StopAnswer stop;
};

struct StopPlots {
    plot::PlotSpec force;        // force of one absorber over the stroke
    plot::PlotSpec deceleration; // deceleration of the load over time
    // One line per entry: designation and its figures, or why it has no stop.
    QStringList lines;
    bool any = false; // at least one entry has curves
};

// The plots of `entries` (one to three; more are left out) in unit system `dataUnit` (1 metric,
// 2 imperial), numbers written with `locale`.
StopPlots buildStopPlots(const std::vector<StopEntry>& entries, int dataUnit,
                         const QLocale& locale);

// The figures of one stop in a line: "peak force 2100 N, peak deceleration 17.0 m/s², stopping
// time 145 ms over 50.0 mm".
QString stopFiguresLine(const qelresults::StopAnswer& stop, int dataUnit, const QLocale& locale);

// Three significant digits, never in exponent form.
QString threeDigits(double value, const QLocale& locale);

// One column of the comparison: a result row of the window's table and its stop.
struct CompareColumn {
    ResultRow row; // figures in SI units, notes as sentences
    qelresults::StopAnswer stop;
    // The row's sizing guidance (total price, payload deceleration, margins); none: "-".
    std::optional<qelresults::RowGuidance> guidance;
};

struct CompareTable {
    QStringList heads;             // an empty corner, then the designations
    std::vector<QStringList> rows; // a label (with its unit) and one value per column
};

// The figures that matter for a choice, side by side: energy and utilisation per stroke and per
// hour, support force, the load's peak deceleration and stopping time, stroke, price and notes.
// `caseId` names speed or drop height, drive force or torque in the margins.
CompareTable buildCompareTable(const std::vector<CompareColumn>& columns, int dataUnit,
                               const QLocale& locale, const QString& currency,
                               const QString& caseId = {});

// Display conversions of the plots.
double stopForceShown(double newton, int dataUnit);
double stopStrokeShown(double metre, int dataUnit);
double stopSpeedShown(double metrePerSecond, int dataUnit);
double stopDecelerationShown(double metrePerSecondSquared, int dataUnit);
QString stopForceUnit(int dataUnit);
QString stopStrokeUnit(int dataUnit);
QString stopSpeedUnit(int dataUnit);
QString stopDecelerationUnit(int dataUnit);

// One axis of a stop curve: its title in the current language, its unit in `dataUnit` and the
// factor that turns the library's SI figure into the shown one (metres of stroke into mm or
// inches, seconds into ms, ...). Every conversion of a stop is a plain factor.
struct StopAxis {
    QString title;
    QString unit;
    double factor = 1;
};
struct StopAxes {
    StopAxis stroke, force, time, speed, deceleration;
};
StopAxes stopAxes(int dataUnit);

// The figures of one stop as the window writes them (three significant digits, the shown
// units of `dataUnit`, numbers with `locale`); `endSpeed` is empty where the load comes to
// rest within the stroke.
struct StopFigureTexts {
    QString peakForce, peakDeceleration, stopTime, stopDistance, endSpeed;
};
StopFigureTexts stopFigureTexts(const QelStopFigures& f, int dataUnit, const QLocale& locale);

} // namespace bridge
