// SPDX-License-Identifier: MIT
#include "InputRows.hpp"

#include "Assign.hpp"
#include "ProductGroup.hpp"
#include "UnitSwitch.hpp"
#include "Units.hpp"
#include "core/Translations.hpp"

#include <QStringList>

namespace bridge {

// For each of the kInputRows rows, the case spec decides whether it shows. Hidden rows skip the
// loop body and keep their earlier texts.
void applyCaseRows(InputRowLabels& rows, const QString& caseId) {
    const CaseRows spec = caseRows(caseId);
    for (int i = 0; i < kInputRows; ++i) {
        const RowSpec& s = spec[static_cast<size_t>(i)];
        InputRowLabel& r = rows[static_cast<size_t>(i)];
        r.visible = s.visible;
        if (!s.visible)
            continue;
        // A row's symbol is the translations of its symbol keys joined with single spaces.
        QStringList symbol;
        for (const QString& key : s.symbolKeys)
            symbol << TranslateKey(key);
        // An empty description key gives an empty description instead of a lookup; this is the m
        // max row.
        r.description = s.descriptionKey.isEmpty() ? QString() : TranslateKey(s.descriptionKey);
        r.symbol = symbol.join(u' ');
        r.unit = TranslateKey(s.unitKey);
    }
}

void applyInertiaChoiceUnits(InputRowLabels& rows, bool onMass, int dataUnit) {
    using units::TextCategory;
    // Rows 0 and 1 (m min, m max) share the mass or inertia unit. Row 2 takes linear or angular
    // speed.
    const QString& massUnit = units::UnitText(TextCategory::Mass, dataUnit);
    const QString& inertiaUnit = units::UnitText(TextCategory::MomentOfInertia, dataUnit);
    rows[0].unit = onMass ? massUnit : inertiaUnit;
    rows[1].unit = onMass ? massUnit : inertiaUnit;
    rows[2].unit = onMass ? units::UnitText(TextCategory::Speed, dataUnit)
                          : units::UnitText(TextCategory::AngularSpeed, dataUnit);
}

void applyInertiaChoice(InputRowLabels& rows, bool onMass, const QString& caseId, int dataUnit) {
    if (onMass) {
        rows[0].description = TranslateKey(u"fall1st1");
        rows[0].symbol = TranslateKey(u"fall1stf1") + u' ' + TranslateKey(u"c_min");
        rows[1].symbol = TranslateKey(u"fall1stf1") + u' ' + TranslateKey(u"c_max");
        rows[2].description = TranslateKey(u"fall1st3");
        rows[2].symbol = TranslateKey(u"fall1stf3");
        // A mass shows index 7, and in case "9" also index 8. An inertia hides index 8 in case "9"
        // and index 7 otherwise, so in case "9" index 7 keeps its visibility.
        rows[7].visible = true;
        if (caseId == u"9")
            rows[8].visible = true;
    } else {
        rows[0].description = TranslateKey(u"fall1st1j");
        rows[0].symbol = TranslateKey(u"fall1stf1j") + u' ' + TranslateKey(u"c_min");
        rows[1].symbol = TranslateKey(u"fall1stf1j") + u' ' + TranslateKey(u"c_max");
        rows[2].description = TranslateKey(u"fall1st3j");
        rows[2].symbol = TranslateKey(u"fall1stf3j");
        rows[caseId == u"9" ? 8 : 7].visible = false;
    }
    // The units are set last, replacing those applyCaseRows gave rows 0 to 2.
    applyInertiaChoiceUnits(rows, onMass, dataUnit);
}

QString row4Description(bool emergencyStop, int groupCode) {
    // An emergency stop wins over the group. Positioning is tested before braking, so a code that
    // is both gets the clamping-cycles text.
    if (emergencyStop)
        return TranslateKey(u"c_NotStop");
    if (isPositioningGroup(groupCode))
        return TranslateKey(u"c_KlemmzyklenProStunde");
    if (isBrakeGroup(groupCode))
        return TranslateKey(u"c_BremszyklenProStunde");
    return TranslateKey(u"fall1st4");
}

QString row4Unit(bool emergencyStop) {
    return emergencyStop ? QStringLiteral("-") : TranslateKey(u"fall1std4");
}

QString row5Description(int groupCode) {
    // Talix is tested before the clamping groups and Quon; every other group gets the plain
    // absorber count.
    if (groupCode == kTalix)
        return TranslateKey(u"fall1st5TALIX");
    if (isClampingGroup(groupCode))
        return TranslateKey(u"c_AnzahlKlemmelemente");
    if (groupCode == kQuon)
        return TranslateKey(u"c_AnzahlQuon");
    return TranslateKey(u"fall1st5");
}

void switchRowUnits(InputRowLabels& rows) {
    const UnitSwitchTexts texts = unitSwitchTexts();
    for (size_t k = 0; k < rows.size(); ++k)
        rows[k].unit = SwitchUnits(false, (k == 1 ? rows[0] : rows[k]).description, rows[k].unit,
                                   QString(), texts, decimalSeparator())
                           .unit;
}

InputRowLabels restoredInputRows(const QString& caseId, bool onMass, int groupCode,
                                 bool emergencyStop, int dataUnit) {
    InputRowLabels rows;
    // A new window labels the rows in metric units and switches to the program's units after.
    applyCaseRows(rows, caseId);
    const bool choice = caseHasInertiaChoice(caseId);
    if (choice)
        applyInertiaChoiceUnits(rows, onMass, units::kMetric);
    if (dataUnit == units::kImperial)
        switchRowUnits(rows);
    // The project taken over: the J/m choice, then the product group and the emergency stop.
    if (choice)
        applyInertiaChoice(rows, onMass, caseId, dataUnit);
    // Rows 4 and 5 are set last and override whatever the earlier steps gave them.
    rows[4].description = row5Description(groupCode);
    rows[3].description = row4Description(emergencyStop, groupCode);
    rows[3].unit = row4Unit(emergencyStop);
    return rows;
}

} // namespace bridge
