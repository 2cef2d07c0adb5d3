// SPDX-License-Identifier: MIT
#include "Limits.hpp"

#include "Results.hpp"
#include "Units.hpp"
#include "core/Translations.hpp"

namespace bridge {

int limitDecimals(LimitKind kind) {
    // Each kind returns its own count; the final return of 0 covers a value outside the
    // enumerators.
    switch (kind) {
    case LimitKind::Mass: return 1;
    case LimitKind::SpeedOrHeight: return 2;
    case LimitKind::Cycles:
    case LimitKind::DriveForce: return 0;
    case LimitKind::DriveTorque: return 1;
    }
    return 0;
}

// The factor is chosen only by comparing unitText with the imperial unit texts, so every metric or
// unknown text gives 1.
double limitDisplayFactor(LimitKind kind, const QString& unitText) {
    using units::FactorCategory;
    using units::TextCategory;
    const auto imperialText = [](TextCategory c) { return units::UnitText(c, units::kImperial); };
    const auto imperialFactor = [](FactorCategory c) { return units::UnitFactor(c, units::kImperial); };
    switch (kind) {
    case LimitKind::Mass:
        // A mass row may show a mass or a moment of inertia, depending on the J/m choice, so both
        // imperial texts are tried.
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
    // Example: a mass limit of 12.34 beside a metric unit has factor 1 and one decimal, and is
    // written with the given separator, e.g. "12,3" for ','.
    return formatFixed(value / limitDisplayFactor(kind, unitText), limitDecimals(kind), separator);
}

LimitKind driveLimitKind(const ShownInputs& rows) {
    // Torque is chosen only when row 6's description equals the translated torque text. Any other
    // text, including an empty one, gives the force.
    return rows[5].description == TranslateKey(u"fall5st6") ? LimitKind::DriveTorque
                                                            : LimitKind::DriveForce;
}

LimitLines limitLines(LimitKind kind, double low, double high, const ShownInputs& rows,
                      const QString& caseId, QChar separator) {
    const ShownInput* row = nullptr;
    QString lowSymbol;
    QString highSymbol;
    switch (kind) {
    case LimitKind::Mass:
        row = &rows[0];
        // Only the first character of row 1's symbol is kept, dropping anything after it such as a
        // min suffix, before min or max is appended.
        lowSymbol = row->symbol.left(1) + TranslateKey(u"c_min");
        highSymbol = row->symbol.left(1) + TranslateKey(u"c_max");
        break;
    case LimitKind::SpeedOrHeight:
        row = &rows[2];
        // Speed and height symbols keep the whole row symbol and add min or max after a space.
        lowSymbol = row->symbol + u' ' + TranslateKey(u"c_min");
        highSymbol = row->symbol + u' ' + TranslateKey(u"c_max");
        break;
    // Cycles, force and torque have no lower limit, so lowSymbol stays empty.
    case LimitKind::Cycles:
        row = &rows[3];
        highSymbol = row->symbol;
        break;
    case LimitKind::DriveForce:
        // Cases 6.1a and 6.1b keep the drive force in row 7 (index 6); every other case uses row
        // 6.
        row = caseId == u"6.1a" || caseId == u"6.1b" ? &rows[6] : &rows[5];
        highSymbol = row->symbol;
        break;
    case LimitKind::DriveTorque:
        row = &rows[5];
        highSymbol = row->symbol;
        break;
    }
    LimitLines l;
    // The lower line shows only for mass and speed or height. The upper line always shows.
    const bool range = kind == LimitKind::Mass || kind == LimitKind::SpeedOrHeight;
    l.lower = {range, row->description, lowSymbol, formatLimit(kind, low, row->unit, separator),
               row->unit};
    // The user's value is shown trimmed as typed, not converted or reformatted. Its line hides
    // when nothing is typed.
    const QString typed = row->value.trimmed();
    l.current = {!typed.isEmpty(), TranslateKey(u"c_IhrWert"),
                 kind == LimitKind::Mass ? row->symbol.left(1) : row->symbol, typed, row->unit};
    l.upper = {true, row->description, highSymbol, formatLimit(kind, high, row->unit, separator),
               row->unit};
    return l;
}

} // namespace bridge
