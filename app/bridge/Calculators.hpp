// SPDX-License-Identifier: MIT
// The auxiliary calculators of the calculation window without their windows: the drive force
// of a pneumatic cylinder, the impact speed from a travel and a time, the conversion between
// drop height and impact speed, and the friction table. Each computes through the library's
// exports and says which input row of the calculation window takes its value over.
//
// Values typed in a calculator are in the units of the window's unit system; the library works
// in millimetres (diameters, travel), bar, newtons, seconds, metres (height) and m/s.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qelload {
struct QellibApi;
}
using QellibApi = qelload::QellibApi;

namespace bridge {

// Text of a number typed in a calculator: digits and the separators "," and "." only (pasted
// text with anything else is refused).
bool isPlainDecimalText(const QString& text);
// The number of a calculator field: either separator counts; nullopt for no number.
std::optional<double> parsePlainDecimal(const QString& text);
// A result as it goes into an input row: "." and "," become `separator`.
QString withSeparator(QString text, QChar separator);

// ---- drive force ----

struct StandardCylinder {
    const char* caption; // "50 (20)"
    double piston;       // mm
    double rod;          // mm
};
// ISO 6431 / 6432, piston diameter with rod diameter in brackets.
const std::array<StandardCylinder, 17>& standardCylinders();
// The designation shown under the fields for a standard cylinder.
QString standardCylinderDesignation(const StandardCylinder& c);

// A cylinder pushing the load extends with the whole piston area; pulling, it retracts with the
// piston area less the rod's.
enum class CylinderMotion { Extending, Retracting };

// Cases whose input rows take a drive force (2, 2.1, 2.2, 6.1a, 6.1b, 9, 19 to 22).
bool caseAcceptsDriveForce(const QString& caseId);
// Row that takes the force over: 7 for the cases 6.1, 6.1a and 6.1b, otherwise 6.
int driveForceRow(const QString& caseId);

class ForceCalculator {
public:
    explicit ForceCalculator(int dataUnit) : m_dataUnit(dataUnit) {}

    // Field texts as typed; reading them empties a diameter that is no number and, when
    // `activation`, resets a pressure that is no number to "6". An empty field counts as 0.
    QString piston, rod, pressure = QStringLiteral("6");
    CylinderMotion motion = CylinderMotion::Extending;
    // The chosen standard cylinder's designation; empty after any typing.
    QString designation;

    void readFields(bool activation);
    // Puts a standard cylinder's diameters into the fields (in the window's length unit) and
    // uses them in millimetres as they stand.
    void chooseStandardCylinder(const StandardCylinder& c, QChar separator);
    // The force in newtons; nullopt when the library is not bound.
    std::optional<double> force(const QellibApi& api) const;
    // The force shown: rounded to a whole number in the window's force unit; empty when the
    // library is not bound.
    QString resultText(const QellibApi& api) const;

    double pistonMm() const { return m_piston; }
    double rodMm() const { return m_rod; }
    double pressureBar() const { return m_pressure; }

private:
    int m_dataUnit;
    double m_piston = 0, m_rod = 0, m_pressure = 6;
};

// ---- speed from travel and time ----

class SpeedCalculator {
public:
    explicit SpeedCalculator(int dataUnit) : m_dataUnit(dataUnit) {}
    QString travel, time, factor = QStringLiteral("2");
    // Reads the fields (an unreadable one is emptied) and gives the speed shown, 3 decimals in
    // the window's speed unit; "0" when the time is 0 or empty; nullopt when the library is not
    // bound.
    std::optional<QString> compute(const QellibApi& api, QChar separator);

private:
    int m_dataUnit;
};

// ---- drop height and impact speed ----

// Cases whose row 3 is a drop height (6, 6.1, 6.2, 6.2a).
bool caseTakesDropHeight(const QString& caseId);

class DropHeightCalculator {
public:
    explicit DropHeightCalculator(int dataUnit) : m_dataUnit(dataUnit) {}
    QString height, speed;
    // The height was typed: the speed follows (3 decimals). An unreadable height is emptied.
    // False when the library is not bound (nothing changes).
    bool heightTyped(const QellibApi& api, QChar separator);
    // The speed was typed: the height follows.
    bool speedTyped(const QellibApi& api, QChar separator);

private:
    int m_dataUnit;
};

// Whether a calculator's value may go into row 3: its unit is one of `units` and no
// positioning group is chosen.
bool row3TakesOver(const QString& row3Unit, const QStringList& units, int groupCode);

// ---- friction ----

struct FrictionPairing {
    const char* key;         // translation key of the description
    const char* coefficient; // written with "."
};
// The twelve pairings of the friction table.
const std::array<FrictionPairing, 12>& frictionPairings();
// The header keys of the table's two columns.
inline constexpr const char* kFrictionHeaderKeys[2] = {"sgReibwert.Cells[0,0]",
                                                       "sgReibwert.Cells[1,0]"};

} // namespace bridge
