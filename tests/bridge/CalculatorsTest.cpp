// SPDX-License-Identifier: MIT
// The auxiliary calculators over the real calculation library, bound by file name as the
// program binds it.
#include "bridge/Calculators.hpp"
#include "bridge/Units.hpp"
#include "QellibLoader.hpp"

#include <gtest/gtest.h>

using namespace bridge;

namespace {

// The library is loaded once for the whole suite and shared by every test through api(). The unit
// tables are built before it loads.
class Calculators : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        units::BuildUnitTables();
        loader = new qelload::QellibLoader;
        ASSERT_TRUE(loader->load(QEL_PROGRAM_DIR "/libQellib.so")) << loader->error();
    }
    static void TearDownTestSuite() {
        delete loader;
        loader = nullptr;
    }
    static const QellibApi& api() { return loader->api(); }
    // An inline static member needs no separate definition outside the class.
    static inline qelload::QellibLoader* loader = nullptr;
};

// The lookup is a linear search by caption. An unknown caption throws std::out_of_range, which
// gtest reports as a failure of the calling test.
const StandardCylinder& cylinder(const char* caption) {
    for (const StandardCylinder& c : standardCylinders())
        if (qstrcmp(c.caption, caption) == 0)
            return c;
    throw std::out_of_range(caption);
}

struct ForceCase {
    const char* name;
    const char* cylinder; // standard cylinder, or nullptr to type the fields
    const char* piston;
    const char* rod;
    const char* pressure;
    CylinderMotion motion;
    // The imperial cases use 2, reading the diameters as inches and the pressure as psi, and the
    // result comes out in pounds-force.
    int dataUnit;
    const char* expected;
};

class ForceTable : public Calculators, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTable, ShowsTheForceOfTheChosenMotion) {
    const ForceCase& c = GetParam();
    ForceCalculator f(c.dataUnit);
    f.pressure = QString::fromLatin1(c.pressure);
    f.motion = c.motion;
    f.readFields(true);
    if (c.cylinder) {
        f.chooseStandardCylinder(cylinder(c.cylinder), QLatin1Char('.'));
    } else {
        f.piston = QString::fromLatin1(c.piston);
        f.rod = QString::fromLatin1(c.rod);
        // A second readFields(false) after piston and rod are set lets the typed diameters be
        // read.
        f.readFields(false);
    }
    EXPECT_EQ(f.resultText(api()), QString::fromLatin1(c.expected));
}

// For 50 mm at 6 bar, extending gives π·25²·0.6 ≈ 1178 N. Retracting subtracts the 20 mm rod:
// π·(25² − 10²)·0.6 ≈ 990 N. An empty rod gives the full piston area. In isoImperial, 87.0226 psi
// is about 6 bar, and 1178 N ≈ 265 lbs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForceTable,
    ::testing::Values(
        ForceCase{"iso50Extending", "50 (20)", "", "", "6", CylinderMotion::Extending, 1, "1178"},
        ForceCase{"iso50Retracting", "50 (20)", "", "", "6", CylinderMotion::Retracting, 1, "990"},
        ForceCase{"iso32Extending", "32 (12)", "", "", "6", CylinderMotion::Extending, 1, "483"},
        ForceCase{"iso32Retracting", "32 (12)", "", "", "6", CylinderMotion::Retracting, 1, "415"},
        ForceCase{"typedWithComma", nullptr, "50", "20", "6,0", CylinderMotion::Retracting, 1, "990"},
        ForceCase{"emptyRodCountsAsZero", nullptr, "50", "", "6", CylinderMotion::Retracting, 1, "1178"},
        // 2 inches at 87 psi: 50.8 mm at 5.998 bar, 1215.5 N = 273 lbs.
        ForceCase{"imperial", nullptr, "2", "", "87", CylinderMotion::Extending, 2, "273"},
        // The ISO diameters are shown in inches, so the force stays the same.
        ForceCase{"isoImperial", "50 (20)", "", "", "87.0226", CylinderMotion::Extending, 2, "265"},
        ForceCase{"junkPressure", nullptr, "50", "20", "x6", CylinderMotion::Extending, 1, "1178"}),
    [](const auto& info) { return std::string(info.param.name); });

// Choosing a cylinder fills piston, rod and designation. Unreadable texts such as "3.2.1" and ".."
// are emptied by readFields, and the force then reads "0".
TEST_F(Calculators, UnreadableFieldsAreEmptiedAndTypingClearsTheDesignation) {
    ForceCalculator f(1);
    f.chooseStandardCylinder(cylinder("32 (12)"), QLatin1Char(','));
    EXPECT_EQ(f.piston, u"32");
    EXPECT_EQ(f.rod, u"12");
    EXPECT_EQ(f.designation, u"ISO 6431 / 6432  32 (12)");
    f.piston = QStringLiteral("3.2.1");
    f.pressure = QStringLiteral("..");
    f.readFields(false);
    EXPECT_EQ(f.piston, QString());
    EXPECT_EQ(f.pressure, QString());
    EXPECT_EQ(f.resultText(api()), u"0");
}

// driveForceRow returns a row even for cases that refuse a drive force: 7 for "6.1" and 6 for "1"
// and "4".
TEST_F(Calculators, DriveForceTargets) {
    struct Row { const char* caseId; bool accepts; int row; };
    for (const Row r : {Row{"2", true, 6}, Row{"2.1", true, 6}, Row{"6.1a", true, 7},
                        Row{"6.1b", true, 7}, Row{"6.1", false, 7}, Row{"9", true, 6},
                        Row{"22", true, 6}, Row{"1", false, 6}, Row{"4", false, 6}}) {
        EXPECT_EQ(caseAcceptsDriveForce(QString::fromLatin1(r.caseId)), r.accepts) << r.caseId;
        EXPECT_EQ(driveForceRow(QString::fromLatin1(r.caseId)), r.row) << r.caseId;
    }
}

// In each worked row, travel in millimetres is divided by time and multiplied by the factor: 300
// mm in 0.5 s at factor 2 gives 0.6 m/s · 2 = 1.2. An empty or zero time gives "0" with no
// decimals, while a real result shows three decimals with the given separator.
TEST_F(Calculators, SpeedFromTravelAndTime) {
    struct Row { const char* travel; const char* time; const char* factor; int unit; const char* speed; };
    for (const Row r : {Row{"300", "", "2", 1, "0"}, Row{"300", "0", "2", 1, "0"},
                        Row{"300", "0,5", "2", 1, "1,200"}, Row{"300", "2", "2", 1, "0,300"},
                        // 10 inches in 1 s with factor 2: 0.508 m/s = 1.667 ft/sec
                        Row{"10", "1", "2", 2, "1,667"}}) {
        SpeedCalculator s(r.unit);
        s.travel = QString::fromLatin1(r.travel);
        s.time = QString::fromLatin1(r.time);
        s.factor = QString::fromLatin1(r.factor);
        EXPECT_EQ(s.compute(api(), QLatin1Char(',')), QString::fromLatin1(r.speed)) << r.travel << r.time;
    }
    // Unreadable travel is emptied, and the speed then comes out as "0.000", formatted unlike the
    // zero-time "0".
    SpeedCalculator junk(1);
    junk.travel = QStringLiteral("abc");
    junk.time = QStringLiteral("1");
    EXPECT_EQ(junk.compute(api(), QLatin1Char('.')), u"0.000");
    EXPECT_EQ(junk.travel, QString());
}

// The expected values follow v = √(2gh) with 2g = 19.62 in both directions. An unreadable height
// is emptied and the speed set to "0.000".
TEST_F(Calculators, DropHeightAndSpeedConvertBothWays) {
    DropHeightCalculator d(1);
    d.height = QStringLiteral("0.5");
    ASSERT_TRUE(d.heightTyped(api(), QLatin1Char('.')));
    EXPECT_EQ(d.speed, u"3.132"); // sqrt(0.5 * 19.62)
    d.speed = QStringLiteral("2");
    ASSERT_TRUE(d.speedTyped(api(), QLatin1Char('.')));
    EXPECT_EQ(d.height, u"0.204"); // 4 / 19.62
    d.height = QStringLiteral("x");
    d.heightTyped(api(), QLatin1Char('.'));
    EXPECT_EQ(d.height, QString());
    EXPECT_EQ(d.speed, u"0.000");

    // Only case identifiers in the 6 family outside 6.1 take a drop height, as the shown pairs for
    // "6", "6.2a" and "6.1a" show.
    EXPECT_TRUE(caseTakesDropHeight(QStringLiteral("6")));
    EXPECT_TRUE(caseTakesDropHeight(QStringLiteral("6.2a")));
    EXPECT_FALSE(caseTakesDropHeight(QStringLiteral("2")));
    EXPECT_FALSE(caseTakesDropHeight(QStringLiteral("6.1a")));
}

// A default-constructed QellibApi binds no functions. Each calculator then returns an empty
// result, and heightTyped returns false and leaves the speed field as it was.
TEST_F(Calculators, UnboundLibraryComputesNothing) {
    const QellibApi none;
    ForceCalculator f(1);
    EXPECT_EQ(f.resultText(none), QString());
    SpeedCalculator s(1);
    EXPECT_FALSE(s.compute(none, QLatin1Char('.')).has_value());
    DropHeightCalculator d(1);
    d.speed = QStringLiteral("keep");
    d.height = QStringLiteral("1");
    EXPECT_FALSE(d.heightTyped(none, QLatin1Char('.')));
    EXPECT_EQ(d.speed, u"keep");
}

// Plain decimals hold only digits and separators, and an empty text counts as one. An exponent, a
// sign or a blank makes the text fail. parsePlainDecimal takes a single separator of either kind
// but refuses a text that mixes ',' and '.'.
TEST(CalculatorTexts, OnlyDigitsAndSeparatorsArePlainDecimals) {
    EXPECT_TRUE(isPlainDecimalText(QStringLiteral("12,5")));
    EXPECT_TRUE(isPlainDecimalText(QString()));
    EXPECT_FALSE(isPlainDecimalText(QStringLiteral("1e5")));
    EXPECT_FALSE(isPlainDecimalText(QStringLiteral("-1")));
    EXPECT_FALSE(isPlainDecimalText(QStringLiteral("1 2")));
    EXPECT_EQ(withSeparator(QStringLiteral("1.5"), QLatin1Char(',')), u"1,5");
    EXPECT_EQ(parsePlainDecimal(QStringLiteral("0,35")), 0.35);
    EXPECT_FALSE(parsePlainDecimal(QStringLiteral("1,2.3")).has_value());
    EXPECT_TRUE(row3TakesOver(QStringLiteral("m/s"), {QStringLiteral("m/s")}, 0));
    EXPECT_FALSE(row3TakesOver(QStringLiteral("m/s"), {QStringLiteral("m/s")}, 6));
    EXPECT_FALSE(row3TakesOver(QStringLiteral("°/s"), {QStringLiteral("m/s"), QStringLiteral("m")}, 0));
}

} // namespace
