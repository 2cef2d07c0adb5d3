// SPDX-License-Identifier: MIT
#include "Calculators.hpp"

#include "ProductGroup.hpp"
#include "Results.hpp"
#include "Units.hpp"
#include "core/LibraryBinder.hpp"

#include <QLocale>

#include <cmath>

namespace bridge {

using units::FactorCategory;

// Empty text passes, since its emptiness is checked by the callers. Signs, spaces and exponents
// fail, so "-1" and "1e3" are refused.
bool isPlainDecimalText(const QString& text) {
    for (const QChar c : text)
        if (!c.isDigit() && c != u',' && c != u'.')
            return false;
    return true;
}

std::optional<double> parsePlainDecimal(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty() || !isPlainDecimalText(t))
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    // The C locale parses the same way whatever the user's locale is.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString withSeparator(QString text, QChar separator) {
    for (QChar& c : text)
        if (c == u'.' || c == u',')
            c = separator;
    return text;
}

namespace {

// The number of a field; an unreadable text is emptied and counts as 0.
double readField(QString& text) {
    // A blank field counts as 0 and is left as typed; only unreadable text is cleared.
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<double> v = parsePlainDecimal(text);
    if (!v) {
        text.clear();
        return 0;
    }
    return *v;
}

// Every calculator needs all four exports before it calls any of them.
bool bound(const QellibApi& api) { return api.Qelforce && api.Qelvd && api.Qelhtov && api.Qelvtoh; }

} // namespace

// ---------------------------------------------------------------- drive force

const std::array<StandardCylinder, 17>& standardCylinders() {
    // Diameters are in millimetres; each caption repeats the two numbers that follow it.
    static const std::array<StandardCylinder, 17> table{{
        {"8 (4)", 8, 4},      {"10 (4)", 10, 4},     {"12 (6)", 12, 6},    {"16 (6)", 16, 6},
        {"20 (8)", 20, 8},    {"25 (10)", 25, 10},   {"32 (12)", 32, 12},  {"40 (16)", 40, 16},
        {"50 (20)", 50, 20},  {"63 (20)", 63, 20},   {"80 (25)", 80, 25},  {"100 (25)", 100, 25},
        {"125 (32)", 125, 32}, {"160 (40)", 160, 40}, {"200 (40)", 200, 40}, {"250 (50)", 250, 50},
        {"320 (63)", 320, 63},
    }};
    return table;
}

QString standardCylinderDesignation(const StandardCylinder& c) {
    return QStringLiteral("ISO 6431 / 6432  ") + QString::fromLatin1(c.caption);
}

bool caseAcceptsDriveForce(const QString& caseId) {
    static const QStringList cases{QStringLiteral("2"),    QStringLiteral("2.1"),
                                   QStringLiteral("2.2"),  QStringLiteral("6.1a"),
                                   QStringLiteral("6.1b"), QStringLiteral("9"),
                                   QStringLiteral("19"),   QStringLiteral("20"),
                                   QStringLiteral("21"),   QStringLiteral("22")};
    return cases.contains(caseId);
}

int driveForceRow(const QString& caseId) {
    // Gives 6 for every other case, including ones that do not accept a drive force.
    return caseId == u"6.1" || caseId == u"6.1a" || caseId == u"6.1b" ? 7 : 6;
}

void ForceCalculator::readFields(bool activation) {
    // Turns a diameter typed in the window's length unit into millimetres.
    const double length = units::UnitFactor(FactorCategory::MillimetreLength, m_dataUnit);
    m_piston = readField(piston) * length;
    m_rod = readField(rod) * length;
    // Only on activation is an unreadable pressure reset to "6". Otherwise `readField` clears it
    // and it counts as 0.
    if (activation && !pressure.trimmed().isEmpty() && !parsePlainDecimal(pressure))
        pressure = QStringLiteral("6");
    m_pressure = readField(pressure) * units::UnitFactor(FactorCategory::Pressure, m_dataUnit);
}

void ForceCalculator::chooseStandardCylinder(const StandardCylinder& c, QChar separator) {
    // The fields show the diameters in the window's length unit, so that typing afterwards
    // reads them back as the same cylinder.
    const double length = units::UnitFactor(FactorCategory::MillimetreLength, m_dataUnit);
    // A factor of 1 shows whole numbers; any other factor shows three decimals, e.g. a factor of 2
    // turns a 50 mm piston into "25.000".
    const int decimals = length == 1.0 ? 0 : 3;
    piston = formatFixed(c.piston / length, decimals, separator);
    rod = formatFixed(c.rod / length, decimals, separator);
    // The stored diameters are the exact table values, not values read back from the rounded field
    // text.
    m_piston = c.piston;
    m_rod = c.rod;
    designation = standardCylinderDesignation(c);
}

std::optional<double> ForceCalculator::force(const QellibApi& api) const {
    if (!bound(api))
        return std::nullopt;
    double f = 0;
    // Extending passes a rod diameter of 0 so the whole piston area counts; retracting passes the
    // rod.
    api.Qelforce(m_piston, motion == CylinderMotion::Extending ? 0.0 : m_rod, m_pressure, &f);
    return f;
}

QString ForceCalculator::resultText(const QellibApi& api) const {
    const std::optional<double> f = force(api);
    if (!f)
        return {};
    // NaN or infinite shows "0". `llround` rounds halves away from zero, unlike `roundHalfEven`.
    const double shown = *f / units::UnitFactor(FactorCategory::Force, m_dataUnit);
    if (!std::isfinite(shown))
        return QStringLiteral("0");
    return QString::number(std::llround(shown));
}

// ---------------------------------------------------------------- speed

std::optional<QString> SpeedCalculator::compute(const QellibApi& api, QChar separator) {
    // Only the travel is converted, to millimetres; the time and the factor are passed as typed.
    const double a =
        readField(travel) * units::UnitFactor(FactorCategory::MillimetreLength, m_dataUnit);
    const double b = readField(time);
    const double c = readField(factor);
    // The fields are read, and may be cleared, even when the library is not bound.
    if (!bound(api))
        return std::nullopt;
    // A zero or empty time returns "0" at once, without calling the library and without three
    // decimals.
    if (b == 0)
        return QStringLiteral("0");
    double v = 0;
    api.Qelvd(a, b, c, &v);
    return formatFixed(v / units::UnitFactor(FactorCategory::Speed, m_dataUnit), 3, separator);
}

// ---------------------------------------------------------------- drop height

bool caseTakesDropHeight(const QString& caseId) {
    return caseId == u"6" || caseId == u"6.1" || caseId == u"6.2" || caseId == u"6.2a";
}

bool DropHeightCalculator::heightTyped(const QellibApi& api, QChar separator) {
    const double h = readField(height) * units::UnitFactor(FactorCategory::Length, m_dataUnit);
    if (!bound(api))
        return false;
    double v = 0;
    api.Qelhtov(h, &v);
    // The library's m/s result is converted back into the window's speed unit and replaces the
    // speed field.
    speed = formatFixed(v / units::UnitFactor(FactorCategory::Speed, m_dataUnit), 3, separator);
    return true;
}

bool DropHeightCalculator::speedTyped(const QellibApi& api, QChar separator) {
    const double v = readField(speed) * units::UnitFactor(FactorCategory::Speed, m_dataUnit);
    if (!bound(api))
        return false;
    double h = 0;
    api.Qelvtoh(v, &h);
    // This mirrors `heightTyped`: the result in metres is converted back into the window's length
    // unit.
    height = formatFixed(h / units::UnitFactor(FactorCategory::Length, m_dataUnit), 3, separator);
    return true;
}

bool row3TakesOver(const QString& row3Unit, const QStringList& units, int groupCode) {
    // Both conditions must hold: the unit matches and the group is not a positioning group.
    return units.contains(row3Unit) && !isPositioningGroup(groupCode);
}

// ---------------------------------------------------------------- friction

const std::array<FrictionPairing, 12>& frictionPairings() {
    // Each coefficient is kept as text written with '.', next to the translation key of its
    // description.
    static const std::array<FrictionPairing, 12> table{{
        {"sgReibwert.Cells[0,1]", "0.2"},   {"sgReibwert.Cells[0,2]", "0.1"},
        {"sgReibwert.Cells[0,3]", "0.2"},   {"sgReibwert.Cells[0,4]", "0.1"},
        {"sgReibwert.Cells[0,5]", "0.35"},  {"sgReibwert.Cells[0,6]", "0.1"},
        {"sgReibwert.Cells[0,7]", "0.02"},  {"sgReibwert.Cells[0,8]", "0.5"},
        {"sgReibwert.Cells[0,9]", "0.1"},   {"sgReibwert.Cells[0,10]", "0.15"},
        {"sgReibwert.Cells[0,11]", "0.5"},  {"sgReibwert.Cells[0,12]", "0.16"},
    }};
    return table;
}

} // namespace bridge
