// SPDX-License-Identifier: MIT
#include "Limits.hpp"

#include "Results.hpp"
#include "Units.hpp"

namespace bridge {

int limitDecimals(LimitKind kind) {
    switch (kind) {
    case LimitKind::Mass: return 1;
    case LimitKind::SpeedOrHeight: return 2;
    case LimitKind::Cycles:
    case LimitKind::DriveForce: return 0;
    case LimitKind::DriveTorque: return 1;
    }
    return 0;
}

double limitDisplayFactor(LimitKind kind, const QString& unitText) {
    using units::FactorCategory;
    using units::TextCategory;
    const auto imperialText = [](TextCategory c) { return units::UnitText(c, units::kImperial); };
    const auto imperialFactor = [](FactorCategory c) { return units::UnitFactor(c, units::kImperial); };
    switch (kind) {
    case LimitKind::Mass:
        if (unitText == imperialText(TextCategory::Mass))
            return imperialFactor(FactorCategory::Mass);
        if (unitText == imperialText(TextCategory::MomentOfInertia))
            return imperialFactor(FactorCategory::MomentOfInertia);
        return 1.0;
    case LimitKind::SpeedOrHeight:
        if (unitText == imperialText(TextCategory::Speed))
            return imperialFactor(FactorCategory::Speed);
        if (unitText == imperialText(TextCategory::AngularSpeed))
            return imperialFactor(FactorCategory::AngularSpeed);
        // The drop-height cases: heights in metres, shown in inches beside "inches".
        if (unitText == imperialText(TextCategory::Length))
            return imperialFactor(FactorCategory::Length);
        return 1.0;
    case LimitKind::DriveForce:
        return unitText == imperialText(TextCategory::Force) ? imperialFactor(FactorCategory::Force)
                                                             : 1.0;
    case LimitKind::DriveTorque:
        return unitText == imperialText(TextCategory::Torque) ? imperialFactor(FactorCategory::Torque)
                                                              : 1.0;
    case LimitKind::Cycles:
        return 1.0;
    }
    return 1.0;
}

QString formatLimit(LimitKind kind, double value, const QString& unitText, QChar separator) {
    return formatFixed(value / limitDisplayFactor(kind, unitText), limitDecimals(kind), separator);
}

} // namespace bridge
