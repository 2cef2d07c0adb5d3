// SPDX-License-Identifier: MIT
// Limit values of a result row as the limits window shows them: the engine's SI values turned
// into the unit shown beside the input row, written with a full stop whatever the locale.
#pragma once

#include <QString>

namespace bridge {

enum class LimitKind { Mass, SpeedOrHeight, Cycles, DriveForce };

// Decimals of each kind: mass 1, speed or height 2, cycles 0, drive force 0.
int limitDecimals(LimitKind kind);
// The factor the engine's value is divided by, chosen by the unit text shown beside the row
// ("lbs", "lb-ft-sec²", "ft/sec", "°/sec", and "inches" for the drop heights); 1 for every
// other text.
double limitDisplayFactor(LimitKind kind, const QString& unitText);
// The shown text of a limit: converted, fixed-point with the kind's decimals and "." as the
// decimal separator.
QString formatLimit(LimitKind kind, double value, const QString& unitText);

} // namespace bridge
