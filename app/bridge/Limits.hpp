// SPDX-License-Identifier: MIT
// Limit values of a result row as the limits window shows them: the engine's SI values turned
// into the unit shown beside the input row, written with the decimal separator of the
// calculation window.
#pragma once

#include <QChar>
#include <QString>

#include <array>

namespace bridge {

enum class LimitKind { Mass, SpeedOrHeight, Cycles, DriveForce, DriveTorque };

// Decimals of each kind: mass 1, speed or height 2, cycles 0, drive force 0, drive torque 1.
int limitDecimals(LimitKind kind);
// The factor the engine's value is divided by, chosen by the unit text shown beside the row
// ("lbs", "lb-ft-sec²", "ft/sec", "°/sec", "inches" for the drop heights, "lbs-in" for a
// torque); 1 for every other text.
double limitDisplayFactor(LimitKind kind, const QString& unitText);
// The shown text of a limit: converted, fixed-point with the kind's decimals and `separator`.
QString formatLimit(LimitKind kind, double value, const QString& unitText,
                    QChar separator = QLatin1Char('.'));

// An input row of the calculation window as it is shown (rows 1 to 10; row 2 is "m max"), with
// the value as the user typed it (empty where none is typed).
struct ShownInput {
    QString description, symbol, unit, value = {};
};
using ShownInputs = std::array<ShownInput, 10>;

// One line of the limits window.
struct LimitLine {
    bool visible = true;
    QString description, symbol, value, unit;
};
// The lower limit, the user's own value between the limits, the upper limit.
struct LimitLines {
    LimitLine lower, current, upper;
};

// The limit of the fourth limit button: the drive torque where row 6 is the drive torque, the
// drive force otherwise.
LimitKind driveLimitKind(const ShownInputs& rows);
// The lines of the limits window for the library's `low` and `high` of a result row, labelled
// like the input row the limit belongs to (mass row 1, speed or height row 3, cycles row 4,
// drive force or torque row 6, the drive force of cases 6.1a and 6.1b row 7); only the mass
// and the speed or height have a lower line. The user's value of that row stands between the
// limits where one is typed. Values are
// written with `separator`.
LimitLines limitLines(LimitKind kind, double low, double high, const ShownInputs& rows,
                      const QString& caseId, QChar separator = QLatin1Char('.'));

} // namespace bridge
