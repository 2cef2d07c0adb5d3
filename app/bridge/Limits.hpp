// SPDX-License-Identifier: MIT
// Limit values of a result row as the limits window shows them: the engine's SI values turned
// into the unit shown beside the input row, written with the decimal separator of the
// calculation window.
#pragma once

#include <QChar>
#include <QString>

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

} // namespace bridge
