// SPDX-License-Identifier: MIT
// Profile dampers: curve reading, the balance search on small hand-checkable curves, the
// acceptance rules of both routes, bad curve data, and the shipped model tables.
#include "FakePreselector.hpp"
#include "MapRecordView.hpp"
#include "Talix.hpp"
#include "application.hpp"
#include "calcstate.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qel::CalcState;
using qel::TalixCurve;
using qel::TalixDataError;
using qeltest::MapRecordView;

// A profile-damper record of stroke 10 mm whose upper curve is a constant 1000 N (so the
// absorbed energy after x mm is x J) and whose lower curve rises linearly from 0 to 500 N.
// The emergency curves are the same with 2000 N and 0 to 1000 N. The energy curve rises
// linearly to 10 J.
MapRecordView constantRecord(const std::string& article = "GR20-10",
                             const std::string& cls = "GR20") {
    return MapRecordView{
        {"article", article},
        {"class", cls},
        {"stroke", 10.0},
        {"max_static_F", 300.0},
        {"Q_max", 0.0},
        {"w41", 20.0},
        {"w42", 40.0},
        {"price", 25.5},
        {"priceweb", 24.0},
        {"picname", std::string("talix.png")},
        {"dyn_up_s", std::string("0\n10\n")},
        {"dyn_up_F", std::string("1000\n1000\n")},
        {"dyn_lo_s", std::string("0\n10")},
        {"dyn_lo_F", std::string("0\n500")},
        {"emr_up_s", std::string("0\n10")},
        {"emr_up_F", std::string("2000\n2000")},
        {"emr_lo_s", std::string("0\n10")},
        {"emr_lo_F", std::string("0\n1000")},
        {"energy_s", std::string("0\n10")},
        {"energy_E", std::string("0\n10")},
    };
}

// Case "1" (mass without drive force) or "2" (with drive force F) at 0.5 m/s: the energy to
// be absorbed is m / 8 J.
struct Load {
    double mass = 50;
    double driveForce = 0;
    int cycles = 10; // 0: emergency stop
    double stroke = 0;
    int absorbers = 1;
};

class Talix : public testing::Test {
protected:
    CalcState s;

    // Takes a load over as the calculation entry would and runs the current route's check.
    bool prepare(const Load& load) {
        s.CaseId = load.driveForce != 0 ? "2" : "1";
        s.Mass1 = s.Mass2 = load.mass;
        s.CyclesPerHour = load.cycles < 1 ? 1 : load.cycles;
        s.EmergencyStop = load.cycles < 1 ? "ja" : "nein";
        s.AbsorberCount = load.absorbers;
        s.ExtraEnergy = 0;
        s.Speed = 0.5;
        s.DriveForce = load.driveForce;
        return qel::TalixPrepare(s, load.stroke);
    }

    int stored() const { return s.CandidateIndex - 1; }
};

// ---------------------------------------------------------------------------------------------
// Curve columns

struct ColumnCase {
    const char* name;
    const char* text;
    std::vector<double> values;
    bool bad;
};

std::ostream& operator<<(std::ostream& os, const ColumnCase& c) { return os << c.name; }

class CurveColumn : public testing::TestWithParam<ColumnCase> {};

TEST_P(CurveColumn, Reads) {
    const ColumnCase& c = GetParam();
    if (c.bad) {
        EXPECT_THROW(qel::parseCurveColumn(c.text, "dyn_up_F"), TalixDataError);
        return;
    }
    EXPECT_EQ(c.values, qel::parseCurveColumn(c.text, "dyn_up_F"));
}

INSTANTIATE_TEST_SUITE_P(
    Talix, CurveColumn,
    testing::Values(
        ColumnCase{"OneNumberPerLine", "0\n1.5\n12", {0, 1.5, 12}, false},
        ColumnCase{"TrailingLineBreaks", "0\n1.5\n\n\n", {0, 1.5}, false},
        ColumnCase{"WindowsLineEnds", "0.25\r\n3\r\n", {0.25, 3}, false},
        ColumnCase{"BlanksAroundNumbers", "  7 \n\t-2.5", {7, -2.5}, false},
        ColumnCase{"Exponent", "1e3\n2.5E-1", {1000, 0.25}, false},
        ColumnCase{"Empty", "", {}, false},
        ColumnCase{"DecimalComma", "0\n1,5", {}, true},
        ColumnCase{"Word", "0\nabc", {}, true},
        ColumnCase{"BlankLineInside", "0\n\n2", {}, true},
        ColumnCase{"TwoNumbersOnALine", "0 1", {}, true},
        ColumnCase{"NotFinite", "0\ninf", {}, true},
        ColumnCase{"OutOfRange", "1e999", {}, true}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

TEST(TalixCurves, DecimalPointWhateverTheLocale) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    const std::vector<double> values = qel::parseCurveColumn("1.5\n2.25", "energy_E");
    const bool commaRejected = [] {
        try {
            qel::parseCurveColumn("1,5", "energy_E");
            return false;
        } catch (const TalixDataError&) {
            return true;
        }
    }();
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ((std::vector<double>{1.5, 2.25}), values);
    EXPECT_TRUE(commaRejected);
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma installed";
}

TEST(TalixCurves, OrdinatesMustCoverTheAbscissas) {
    EXPECT_THROW(qel::makeCurve({0, 1, 2}, {5, 6}, "dyn_up"), TalixDataError);
    const TalixCurve c = qel::makeCurve({0, 1}, {5, 6, 7}, "dyn_up");
    EXPECT_EQ((std::vector<double>{5, 6}), c.v);
    EXPECT_THROW(qel::makeCurve({0, 2, 2}, {1, 2, 3}, "dyn_up"), TalixDataError);
    EXPECT_THROW(qel::makeCurve({0, 3, 2}, {1, 2, 3}, "dyn_up"), TalixDataError);
    EXPECT_THROW(qel::makeCurve({0, 1e6}, {1, 2}, "dyn_up"), TalixDataError);
}

TEST(TalixCurves, InterpolationExtendsTheEndSegments) {
    const TalixCurve c = qel::makeCurve({0, 10, 20}, {100, 200, 400}, "c");
    EXPECT_DOUBLE_EQ(150, qel::curveValue(c, 5));
    EXPECT_DOUBLE_EQ(200, qel::curveValue(c, 10));
    EXPECT_DOUBLE_EQ(300, qel::curveValue(c, 15));
    EXPECT_DOUBLE_EQ(500, qel::curveValue(c, 25)); // last segment extended
    EXPECT_DOUBLE_EQ(90, qel::curveValue(c, -1));  // first segment extended
    EXPECT_DOUBLE_EQ(7, qel::curveValue(qel::makeCurve({3}, {7}, "one"), 50));
    EXPECT_DOUBLE_EQ(0, qel::curveValue(TalixCurve{}, 5));
}

// ---------------------------------------------------------------------------------------------
// The check before the preselection

TEST_F(Talix, PrepareReducesTheCaseToMassDriveForceAndSpeed) {
    s.slot(1).CandArticle = "left over";
    s.CandidateIndex = 2;
    ASSERT_TRUE(prepare({.mass = 80, .driveForce = 400, .stroke = 12}));
    EXPECT_EQ(1, s.CandidateIndex);
    EXPECT_EQ("-", s.slot(1).CandArticle);
    EXPECT_EQ(12, s.TalixStroke);
    EXPECT_EQ("-", s.CurArticle);
    // W1 = 80 * 0.25 / 2 = 10 J; W2 = 400 N over the 1 m reference stroke.
    EXPECT_DOUBLE_EQ(80, s.Mass);
    EXPECT_DOUBLE_EQ(400, s.DriveForce);
    EXPECT_DOUBLE_EQ(0.5, s.ImpactSpeed);
}

struct PrepareCase {
    const char* name;
    const char* caseId;
    double speed;
    double cycles;
    bool expected;
};

std::ostream& operator<<(std::ostream& os, const PrepareCase& c) { return os << c.name; }

class TalixPrepareCases : public testing::TestWithParam<PrepareCase> {};

TEST_P(TalixPrepareCases, OffersProfileDampers) {
    const PrepareCase& c = GetParam();
    CalcState s;
    s.CaseId = c.caseId;
    s.Mass1 = s.Mass2 = 50;
    s.Speed = c.speed;
    s.Speed2 = 0;
    s.SecondMass = 50;
    s.DriveForce = 0;
    s.AbsorberCount = 1;
    s.CyclesPerHour = c.cycles;
    s.EmergencyStop = "nein";
    EXPECT_EQ(c.expected, qel::TalixPrepare(s, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Talix, TalixPrepareCases,
    testing::Values(PrepareCase{"Case1", "1", 0.5, 10, true},
                    PrepareCase{"WagonAgainstTwoAbsorbers", "19", 0.5, 10, false},
                    PrepareCase{"WagonAgainstWagonTwoAbsorbers", "21", 0.5, 10, false},
                    PrepareCase{"SpeedAtUpperLimit", "1", 5, 10, true},
                    PrepareCase{"SpeedAboveUpperLimit", "1", 5.01, 10, false},
                    PrepareCase{"SpeedBelowLowerLimit", "1", 0.009, 10, false},
                    PrepareCase{"Cycles1800", "1", 0.5, 1800, true},
                    PrepareCase{"CyclesAbove1800", "1", 0.5, 1801, false}),
    [](const testing::TestParamInfo<PrepareCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Record evaluation of the current route

TEST_F(Talix, ConstantForceBalancesWhereTheEnergyIsAbsorbed) {
    ASSERT_TRUE(prepare({.mass = 50})); // 6.25 J
    qel::evaluateTalixRecord(s, constantRecord());
    ASSERT_EQ(1, stored());
    const qel::Candidate& c = s.slot(1);
    // 1000 N absorbs 0.1 J per 0.1 mm step: 6.3 J at 6.3 mm is the first step over 6.25 J.
    EXPECT_EQ("GR20-10", c.CandArticle);
    EXPECT_NEAR(6.3, c.CandDeceleration, 1e-9);
    EXPECT_DOUBLE_EQ(1000, c.CandSupportForce);
    // Spring-back force at 6.3 mm on the line 0..500 N over 10 mm.
    EXPECT_NEAR(315, c.CandDecelTime, 1e-9);
    // Returned energy: the integral of 50 N/mm * y from 0 to 6.3 mm = 0.99225 J.
    EXPECT_NEAR(0.99225, c.CandEffectiveMass, 1e-9);
    EXPECT_NEAR(6.3 - 0.99225, c.CandW4, 1e-9);
    EXPECT_DOUBLE_EQ(6.25, c.CandW1);
    EXPECT_DOUBLE_EQ(0, c.CandW2);
    EXPECT_DOUBLE_EQ(6.25, c.CandW3);
    EXPECT_DOUBLE_EQ(0.5, c.CandImpactSpeed);
    EXPECT_DOUBLE_EQ(10, c.CandStroke);
    EXPECT_DOUBLE_EQ(0, c.CandW43);
    EXPECT_DOUBLE_EQ(0, c.CandUtil);
    EXPECT_DOUBLE_EQ(0, c.CandUtilHour);
    EXPECT_EQ("GR20", c.CandClass);
    EXPECT_EQ("talix.png", c.CandPicture);
    EXPECT_DOUBLE_EQ(25.5, c.CandPrice);
    EXPECT_DOUBLE_EQ(24, c.CandPriceWeb);
    EXPECT_DOUBLE_EQ(0.01, s.Stroke); // H = 10 mm
}

TEST_F(Talix, DriveForceAddsToTheEnergyAndTheReturnedFigures) {
    // Case 2, two dampers, 200 N drive force: per damper W1 = 3.125 J and 100 N, so
    // N(x) = 0.1 x + 3.125 J against x J absorbed: balance at 3.47 mm, reached at the step
    // 3.5 mm (below half the stroke, so asked for with the stroke).
    ASSERT_TRUE(prepare({.mass = 50, .driveForce = 200, .stroke = 10, .absorbers = 2}));
    qel::evaluateTalixRecord(s, constantRecord());
    ASSERT_EQ(1, stored());
    const qel::Candidate& c = s.slot(1);
    EXPECT_NEAR(3.5, c.CandDeceleration, 1e-9);
    EXPECT_NEAR(0.35, c.CandW2, 1e-9);
    EXPECT_NEAR(3.125 + 0.35, c.CandW3, 1e-9);
    EXPECT_DOUBLE_EQ(2000, c.CandSupportForce); // 1000 N times two dampers
    EXPECT_NEAR(2 * 175, c.CandDecelTime, 1e-9);
}

TEST_F(Talix, BalanceBelowHalfTheStrokeIsOfferedOnlyOnRequest) {
    ASSERT_TRUE(prepare({.mass = 25})); // 3.125 J: balance at 3.2 mm of 10 mm
    qel::evaluateTalixRecord(s, constantRecord());
    EXPECT_EQ(0, stored());

    ASSERT_TRUE(prepare({.mass = 25, .stroke = 10}));
    qel::evaluateTalixRecord(s, constantRecord());
    ASSERT_EQ(1, stored());
    EXPECT_NEAR(3.2, s.slot(1).CandDeceleration, 1e-9);
}

TEST_F(Talix, StrokeRequestEvaluatesOnlyThatStroke) {
    ASSERT_TRUE(prepare({.mass = 50, .stroke = 12}));
    qel::evaluateTalixRecord(s, constantRecord());
    EXPECT_EQ(0, stored());
    ASSERT_TRUE(prepare({.mass = 50, .stroke = 10}));
    qel::evaluateTalixRecord(s, constantRecord());
    EXPECT_EQ(1, stored());
}

TEST_F(Talix, AtMostTwoOfOneClassWithoutStrokeRequest) {
    ASSERT_TRUE(prepare({.mass = 50}));
    for (const char* a : {"GR20-10", "GR20-10B", "GR20-10C"})
        qel::evaluateTalixRecord(s, constantRecord(a, "GR20"));
    qel::evaluateTalixRecord(s, constantRecord("GR25-10", "GR25"));
    ASSERT_EQ(3, stored());
    EXPECT_EQ("GR20-10B", s.slot(2).CandArticle);
    EXPECT_EQ("GR25-10", s.slot(3).CandArticle);

    ASSERT_TRUE(prepare({.mass = 50, .stroke = 10}));
    for (const char* a : {"GR20-10", "GR20-10B", "GR20-10C"})
        qel::evaluateTalixRecord(s, constantRecord(a, "GR20"));
    EXPECT_EQ(3, stored());
}

TEST_F(Talix, NeverMoreThanTwelveCandidates) {
    ASSERT_TRUE(prepare({.mass = 50, .stroke = 10}));
    for (int i = 0; i < 15; ++i)
        qel::evaluateTalixRecord(s, constantRecord("GR20-10", "GR" + std::to_string(i)));
    EXPECT_EQ(12, stored());
}

TEST_F(Talix, NotBalancedByTheCurveEndIsNeverOffered) {
    // 12.5 J against at most 10 J of the normal curve, and 25 J against the 20 J of the
    // emergency curve (whose permissible energy 40 J would leave a reserve): no balance.
    ASSERT_TRUE(prepare({.mass = 100}));
    qel::evaluateTalixRecord(s, constantRecord());
    EXPECT_EQ(0, stored());
    ASSERT_TRUE(prepare({.mass = 200, .cycles = 0, .stroke = 10})); // 25 J > 20 J
    qel::evaluateTalixRecord(s, constantRecord());
    EXPECT_EQ(0, stored());
}

TEST_F(Talix, EnergyAboveThePermissibleEnergyIsNotOffered) {
    MapRecordView rec = constantRecord();
    rec.set("w41", 6.0); // the balance absorbs 6.3 J
    ASSERT_TRUE(prepare({.mass = 50}));
    qel::evaluateTalixRecord(s, rec);
    EXPECT_EQ(0, stored());
}

TEST_F(Talix, EmergencyStopUsesTheEmergencyCurves) {
    ASSERT_TRUE(prepare({.mass = 100, .cycles = 0})); // 12.5 J against 2000 N
    qel::evaluateTalixRecord(s, constantRecord());
    ASSERT_EQ(1, stored());
    EXPECT_NEAR(6.3, s.slot(1).CandDeceleration, 1e-9);
    EXPECT_DOUBLE_EQ(2000, s.slot(1).CandSupportForce);
}

TEST_F(Talix, StaticForceMustCarryTheDriveForce) {
    MapRecordView rec = constantRecord();
    rec.set("max_static_F", 199.0);
    ASSERT_TRUE(prepare({.mass = 50, .driveForce = 200}));
    qel::evaluateTalixRecord(s, rec);
    EXPECT_EQ(0, stored());
    EXPECT_EQ("", s.CurArticle);

    rec.set("max_static_F", 200.0);
    ASSERT_TRUE(prepare({.mass = 50, .driveForce = 200}));
    qel::evaluateTalixRecord(s, rec);
    EXPECT_EQ(1, stored());
}

TEST_F(Talix, ReactionForceCap) {
    MapRecordView rec = constantRecord();
    ASSERT_TRUE(prepare({.mass = 100, .absorbers = 2}));
    qel::evaluateTalixRecord(s, rec); // Q_max 0: no cap
    ASSERT_EQ(1, stored());
    EXPECT_DOUBLE_EQ(2000, s.slot(1).CandSupportForce);

    rec.set("Q_max", 100.0);
    ASSERT_TRUE(prepare({.mass = 100, .absorbers = 2}));
    qel::evaluateTalixRecord(s, rec);
    ASSERT_EQ(1, stored());
    EXPECT_DOUBLE_EQ(200, s.slot(1).CandSupportForce);
    EXPECT_DOUBLE_EQ(200, s.slot(1).CandDecelTime); // spring-back force capped at it
}

TEST_F(Talix, WebPriceMissing) {
    MapRecordView rec = constantRecord();
    rec.setNull("priceweb");
    ASSERT_TRUE(prepare({.mass = 50}));
    qel::evaluateTalixRecord(s, rec);
    ASSERT_EQ(1, stored());
    EXPECT_DOUBLE_EQ(99999, s.slot(1).CandPriceWeb);
}

// The energy-curve families: the energy curve rises linearly to 10 J over 10 mm.
TEST_F(Talix, EnergyCurveFamilyNeedsNinetyPercentOfItsStroke) {
    ASSERT_TRUE(prepare({.mass = 50})); // crosses 6.25 J at 6.25 mm
    qel::evaluateTalixRecord(s, constantRecord("GV20-10", "GV20"));
    EXPECT_EQ(0, stored());

    ASSERT_TRUE(prepare({.mass = 76})); // 9.5 J: crosses at 9.5 mm
    qel::evaluateTalixRecord(s, constantRecord("JGV20-10", "GV20"));
    ASSERT_EQ(1, stored());
    const qel::Candidate& c = s.slot(1);
    EXPECT_NEAR(9.5, c.CandDeceleration, 1e-9);
    EXPECT_DOUBLE_EQ(1000, c.CandSupportForce); // the upper curve at the crossing
    EXPECT_NEAR(475, c.CandDecelTime, 1e-9);
    // The crossing with a drive force: 0.5 x + 7 = x gives 14 mm, beyond the curve.
    ASSERT_TRUE(prepare({.mass = 56, .driveForce = 500}));
    qel::evaluateTalixRecord(s, constantRecord("GV20-10", "GV20"));
    EXPECT_EQ(0, stored());
    // 0.2 x + 7.5 = x gives 9.375 mm.
    ASSERT_TRUE(prepare({.mass = 60, .driveForce = 200}));
    qel::evaluateTalixRecord(s, constantRecord("GV20-10", "GV20"));
    ASSERT_EQ(1, stored());
    EXPECT_NEAR(9.375, s.slot(1).CandDeceleration, 1e-9);
    EXPECT_NEAR(0.2 * 9.375, s.slot(1).CandW2, 1e-9);
}

TEST_F(Talix, EnergyCurveFamilyKeepsAnEmergencyReserve) {
    // 12.5 J is never reached by the energy curve (10 J). Under emergency stop the record is
    // still offered when its stroke is the end of its upper curve and 12.5 J stays below w42.
    ASSERT_TRUE(prepare({.mass = 100, .cycles = 0}));
    qel::evaluateTalixRecord(s, constantRecord("GV20-10", "GV20"));
    ASSERT_EQ(1, stored());
    EXPECT_DOUBLE_EQ(10, s.slot(1).CandDeceleration); // the catalogue stroke
    EXPECT_DOUBLE_EQ(2000, s.slot(1).CandSupportForce);

    MapRecordView shortStroke = constantRecord("GV20-10", "GV20");
    shortStroke.set("stroke", 9.0); // the search starts below the curve end
    ASSERT_TRUE(prepare({.mass = 100, .cycles = 0}));
    qel::evaluateTalixRecord(s, shortStroke);
    EXPECT_EQ(0, stored());

    MapRecordView weak = constantRecord("GV20-10", "GV20");
    weak.set("w42", 12.0); // 12.5 J is beyond the reserve
    ASSERT_TRUE(prepare({.mass = 100, .cycles = 0}));
    qel::evaluateTalixRecord(s, weak);
    EXPECT_EQ(0, stored());

    ASSERT_TRUE(prepare({.mass = 100})); // no reserve in normal use
    qel::evaluateTalixRecord(s, constantRecord("GV20-10", "GV20"));
    EXPECT_EQ(0, stored());
}

TEST_F(Talix, SwivelCasesTakeTheAngleOfTheUsedStroke) {
    s.CaseId = "5";
    s.AngularInput = 1;
    s.Mass1 = s.Mass2 = 50; // kg m^2
    s.Speed = 0.5;          // 1/s
    s.DriveTorque = 0;
    s.MountRadius = 1;
    s.AbsorberCount = 1;
    s.CyclesPerHour = 10;
    s.EmergencyStop = "nein";
    ASSERT_TRUE(qel::TalixPrepare(s, 0));
    qel::evaluateTalixRecord(s, constantRecord());
    ASSERT_EQ(1, stored());
    EXPECT_NEAR(std::atan(0.0063) * 180 / 3.14159, s.slot(1).CandSwingAngle, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Bad curve data

struct BadRecordCase {
    const char* name;
    const char* column;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const BadRecordCase& c) { return os << c.name; }

class TalixBadData : public testing::TestWithParam<BadRecordCase> {};

TEST_P(TalixBadData, EndsTheEvaluationWithErrorCode3AndKeepsEarlierCandidates) {
    const BadRecordCase& c = GetParam();
    CalcState s;
    MapRecordView bad = constantRecord("GR25-10", "GR25");
    bad.set(c.column, std::string(c.text));
    qel::TalixRoute route("/nonexistent");
    qeltest::FakePreselector catalogue([&](const qel::PreselectArgs&) {
        qel::evaluateTalixRecord(s, constantRecord());
        qel::evaluateTalixRecord(s, bad);
        qel::evaluateTalixRecord(s, constantRecord("GR32-10", "GR32"));
    });
    qel::ApplicationInput in;
    in.caseId = "1";
    in.environment = "0300011";
    in.category = 3;
    in.xtmp = 10;
    in.mass1 = 50;
    in.values = {0.5, 0, 0, 0, 0};
    const qel::ApplicationResult r = qel::runApplication(s, in, catalogue, &route);
    EXPECT_EQ(qel::kErrorRating, r.error);
    ASSERT_EQ(1u, r.rows.size());
    EXPECT_EQ("GR20-10", r.rows[0].article);
}

INSTANTIATE_TEST_SUITE_P(
    Talix, TalixBadData,
    testing::Values(BadRecordCase{"WordInUpperForce", "dyn_up_F", "1000\nabc"},
                    BadRecordCase{"DecimalCommaInStroke", "dyn_lo_s", "0\n10,5"},
                    BadRecordCase{"ShortUpperOrdinates", "dyn_up_F", "1000"},
                    BadRecordCase{"ShortLowerOrdinates", "dyn_lo_F", ""},
                    BadRecordCase{"ShortEnergyOrdinates", "energy_E", "0"},
                    BadRecordCase{"StrokeOutOfOrder", "dyn_up_s", "10\n0"}),
    [](const testing::TestParamInfo<BadRecordCase>& info) { return std::string(info.param.name); });

TEST_F(Talix, EmptyUpperCurveSkipsTheRecord) {
    MapRecordView rec = constantRecord();
    rec.set("dyn_up_s", std::string("")).set("dyn_up_F", std::string(""));
    ASSERT_TRUE(prepare({.mass = 50}));
    EXPECT_NO_THROW(qel::evaluateTalixRecord(s, rec));
    EXPECT_EQ(0, stored());
}

TEST_F(Talix, OnePointUpperCurveIsAConstantForce) {
    MapRecordView rec = constantRecord();
    rec.set("dyn_up_s", std::string("10")).set("dyn_up_F", std::string("1000"));
    ASSERT_TRUE(prepare({.mass = 50}));
    qel::evaluateTalixRecord(s, rec);
    ASSERT_EQ(1, stored());
    EXPECT_NEAR(6.3, s.slot(1).CandDeceleration, 1e-9);
}

// Parsed curves are kept for the process by article: a record of the same article whose texts
// differ (a changed table, or a second record of that article) is rated with its own curves.
TEST_F(Talix, ARecordIsRatedWithItsOwnCurvesWhateverItsArticleHadBefore) {
    const auto deceleration = [&](const MapRecordView& rec) {
        EXPECT_TRUE(prepare({.mass = 50}));
        qel::evaluateTalixRecord(s, rec);
        EXPECT_EQ(1, stored());
        return stored() == 1 ? s.slot(1).CandDeceleration : -1.0;
    };
    const MapRecordView soft = constantRecord("GR20-CACHE");
    MapRecordView hard = constantRecord("GR20-CACHE");
    hard.set("dyn_up_F", std::string("1200\n1200\n"));
    MapRecordView hardElsewhere = hard;
    hardElsewhere.set("article", std::string("GR20-OTHER"));

    const double first = deceleration(soft);
    const double changed = deceleration(hard);
    EXPECT_NE(first, changed);
    EXPECT_DOUBLE_EQ(changed, deceleration(hardElsewhere));
    EXPECT_DOUBLE_EQ(first, deceleration(soft));
}

TEST_F(Talix, MissingColumnThrows) {
    MapRecordView rec = constantRecord();
    rec.erase("max_static_F");
    ASSERT_TRUE(prepare({.mass = 50}));
    EXPECT_ANY_THROW(qel::evaluateTalixRecord(s, rec));
}

// ---------------------------------------------------------------------------------------------
// The calculation entry

TEST(TalixEntry, WagonCasesReturnNoRowsAndSkipThePreselection) {
    for (const char* caseId : {"19", "21"}) {
        CalcState s;
        qel::TalixRoute route("/nonexistent");
        qeltest::FakePreselector catalogue(
            [&](const qel::PreselectArgs&) { qel::evaluateTalixRecord(s, constantRecord()); });
        qel::ApplicationInput in;
        in.caseId = caseId;
        in.environment = "0300011";
        in.category = 3;
        in.xtmp = 10;
        in.mass1 = 50;
        in.mass2 = 50;
        in.values = {1, 0, 0, 0, 0};
        const qel::ApplicationResult r = qel::runApplication(s, in, catalogue, &route);
        EXPECT_EQ(0, r.error) << caseId;
        EXPECT_TRUE(r.rows.empty()) << caseId;
        EXPECT_TRUE(catalogue.calls.empty()) << caseId;
    }
}

TEST(TalixEntry, OlderRouteWithoutItsTablesIsErrorCode3WithoutRows) {
    CalcState s;
    s.slot(1).CandArticle = "GR99-1"; // a candidate of an earlier call
    s.CandidateIndex = 2;
    qel::TalixRoute route("/nonexistent");
    qeltest::FakePreselector catalogue;
    qel::ApplicationInput in;
    in.caseId = "1";
    in.environment = "0000011";
    in.category = 3;
    in.xtmp = 10;
    in.mass1 = 50;
    in.values = {0.5, 0, 0, 0, 0};
    const qel::ApplicationResult r = qel::runApplication(s, in, catalogue, &route);
    EXPECT_EQ(qel::kErrorRating, r.error);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(catalogue.calls.empty());
}

// ---------------------------------------------------------------------------------------------
// Older route

// Three constant-force models (1000 N over 10 mm, energy 0 to 10 J) and their hold rows: a
// static curve of 100 N/mm up to 600 N (GZ20-10: up to 200 N), spring rate 100 N/mm.
const char* const kModels =
    "# test models\n"
    "designation,use,stroke,energy,force,up_s,up_F,lo_s,lo_F,energy_s,energy_E\n"
    "GR20-10,normal,10,5,600,0 10,1000 1000,0 10,0 500,0 10,0 10\n"
    "GR20-10,emergency,10,12,600,0 10,2000 2000,0 10,0 1000,0 10,0 10\n"
    "GZ20-10,normal,10,20,600,0 10,1000 1000,0 10,0 500,0 10,0 10\n"
    "GZ20-10,emergency,10,20,600,0 10,2000 2000,0 10,0 1000,0 10,0 10\n"
    "GY20-10H,both,10,20,600,0 10,1000 1000,0 10,0 500,0 10,0 10\n"
    "GV20-10,both,10,20,600,0 10,1000 1000,0 10,0 500,0 10,0 10\n";
const char* const kHold =
    "designation,stroke,energy,force,static_s,static_F,rate_s,rate_V\n"
    "GR20-10,10,5,600,0 6,0 600,0 6,100 100\n"
    "GZ20-10,10,20,200,0 2,0 200,0 2,100 100\n"
    "GY20-10H,10,20,600,0 6,0 600,0 6,100 100\n";

class TalixOld : public Talix {
protected:
    qel::TalixModelTables tables = qel::TalixModelTables::parse(kModels, kHold, "test");

    void run(const Load& load) {
        s.CaseId = load.driveForce != 0 ? "2" : "1";
        s.Mass1 = s.Mass2 = load.mass;
        s.CyclesPerHour = load.cycles < 1 ? 1 : load.cycles;
        s.EmergencyStop = load.cycles < 1 ? "ja" : "nein";
        s.AbsorberCount = load.absorbers;
        s.ExtraEnergy = 0;
        s.Speed = 0.5;
        s.DriveForce = load.driveForce;
        qel::TalixOldRoute(s, load.stroke, tables);
    }
};

TEST_F(TalixOld, TablesKeepTheirOrderAndDataSets) {
    ASSERT_EQ(4u, tables.models.size());
    EXPECT_EQ("GZ20-10", tables.models[1].designation);
    EXPECT_FALSE(tables.models[0].singleSet);
    EXPECT_DOUBLE_EQ(12, tables.models[0].emergency.energy);
    EXPECT_TRUE(tables.models[2].singleSet);
    EXPECT_DOUBLE_EQ(20, tables.models[2].emergency.energy);
    EXPECT_EQ(nullptr, tables.holdRow("GV20-10"));
}

TEST_F(TalixOld, EnergyLimitHasAFortyPercentMarginInNormalUse) {
    // 6.3 J absorbed against 5 J * 1.4 = 7 J: GR20-10 is offered, then GZ20-10; no more than
    // two without a stroke request.
    run({.mass = 50});
    ASSERT_EQ(2, stored());
    EXPECT_EQ(2, s.TalixStoredCount);
    EXPECT_EQ("GR20-10", s.slot(1).CandArticle);
    EXPECT_EQ("GZ20-10", s.slot(2).CandArticle);
    EXPECT_NEAR(6.3, s.slot(1).CandDeceleration, 1e-9);
    EXPECT_DOUBLE_EQ(10, s.slot(1).CandStroke);
    // Hold stroke at 0 N drive force: 0 mm; returned energy replaced by the spring rate.
    EXPECT_DOUBLE_EQ(0, s.slot(1).CandW43);
    EXPECT_DOUBLE_EQ(100, s.slot(1).CandEffectiveMass);
    EXPECT_DOUBLE_EQ(99999, s.slot(1).CandPriceWeb);

    run({.mass = 60.4}); // 7.6 J > 7 J: GR20-10 is left out
    ASSERT_EQ(2, stored());
    EXPECT_EQ("GZ20-10", s.slot(1).CandArticle);
    EXPECT_EQ("GY20-10H", s.slot(2).CandArticle);
}

TEST_F(TalixOld, HoldTestNeedsAStaticCurveStrongerThanTheDriveForce) {
    // 250 N drive force per damper: N(x) = 0.25 x + 5 against x J gives 6.67 mm (step 6.7).
    run({.mass = 80, .driveForce = 500, .stroke = 10, .absorbers = 2});
    // GR20-10 and GY20-10H; GZ20-10's static curve ends at 200 N; GV20-10 crosses its energy
    // curve at 6.67 mm, below 90 % of its stroke.
    ASSERT_EQ(2, stored());
    EXPECT_EQ("GR20-10", s.slot(1).CandArticle);
    EXPECT_EQ("GY20-10H", s.slot(2).CandArticle);
    // Hold stroke: 250 N on the 100 N/mm static line is 2.5 mm.
    EXPECT_DOUBLE_EQ(2.5, s.slot(1).CandW43);
    EXPECT_DOUBLE_EQ(2.5, s.slot(1).CandUtilHour);
    EXPECT_DOUBLE_EQ(200, s.slot(1).CandEffectiveMass); // 100 N/mm times two dampers
    EXPECT_EQ(2, s.TalixStoredCount);
}

TEST_F(TalixOld, EmergencyStopUsesTheEmergencyDataSetWithoutMargin) {
    // 12.5 J against 2000 N: balance at 6.3 mm absorbing 12.6 J, beyond the 12 J of GR20-10.
    // GY20-10H has one set for both uses, whose 1000 N do not balance 12.5 J in 10 mm; GV20-10
    // is kept by its reserve but has no hold row.
    run({.mass = 100, .cycles = 0});
    ASSERT_EQ(1, stored());
    EXPECT_EQ("GZ20-10", s.slot(1).CandArticle);
    EXPECT_DOUBLE_EQ(2000, s.slot(1).CandSupportForce);
    EXPECT_EQ("", s.CurArticle);
}

TEST(TalixModelTables, BadTablesNameFileAndLine) {
    const std::string header =
        "designation,use,stroke,energy,force,up_s,up_F,lo_s,lo_F,energy_s,energy_E\n";
    const std::string hold = "designation,stroke,energy,force,static_s,static_F,rate_s,rate_V\n";
    for (const std::string& models :
         {header + "GR1-1,normal,1,1,1,0 1,5,0 1,0 1,0 1,0 1\n", // short ordinates
          header + "GR1-1,normal,1,x,1,0 1,5 5,0 1,0 1,0 1,0 1\n",
          header + "GR1-1,normal,1,1,1,0 1,5 5,0 1,0 1,0 1,0 1\n", // no emergency set
          header + "GR1-1,both,1,1,1,0 1,5 5,0 1,0 1,0 1,0 1\n"
                   "GR1-1,normal,1,1,1,0 1,5 5,0 1,0 1,0 1,0 1\n",
          std::string("designation,use\nGR1-1,both\n")}) {
        try {
            qel::TalixModelTables::parse(models, hold, "t");
            ADD_FAILURE() << "accepted: " << models;
        } catch (const TalixDataError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("t/models.csv:")) << e.what();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The shipped model tables

TEST(TalixShippedModels, EightyFourModelsInFourFamilies) {
    const qel::TalixModelTables t =
        qel::TalixModelTables::load(std::string(QEL_SOURCE_DIR) + "/data/talix");
    ASSERT_EQ(84u, t.models.size());
    std::map<std::string, int> families;
    std::string order;
    for (const qel::TalixModel& m : t.models) {
        const std::string family = m.designation.substr(0, 2);
        if (order.empty() || order.substr(order.size() - 2) != family)
            order += family;
        ++families[family];
        const bool single = family == "GV" || (family == "GY" && m.designation.back() == 'H');
        EXPECT_EQ(single, m.singleSet) << m.designation;
        EXPECT_NE(nullptr, t.holdRow(m.designation)) << m.designation;
        for (const qel::TalixModel::DataSet* set : {&m.normal, &m.emergency}) {
            const TalixCurve& up = set->upper;
            ASSERT_GE(up.size(), 4u) << m.designation;
            EXPECT_LE(up.size(), 26u) << m.designation;
            EXPECT_DOUBLE_EQ(set->stroke, up.lastStroke()) << m.designation;
            for (size_t k = 1; k < up.size(); ++k)
                EXPECT_GT(up.v[k], up.v[k - 1]) << m.designation;
            for (size_t k = 0; k < set->lower.size(); ++k)
                EXPECT_LT(set->lower.v[k], qel::curveValue(up, set->lower.s[k]))
                    << m.designation;
            // The energy curve is the integral of the upper curve.
            double e = 0;
            for (size_t k = 1; k < up.size(); ++k) {
                e += (up.s[k] - up.s[k - 1]) * (up.v[k] + up.v[k - 1]) / 2 / 1000;
                EXPECT_NEAR(e, set->energyCurve.v[k], 1e-5 + 1e-5 * e) << m.designation;
            }
        }
    }
    EXPECT_EQ("GRGZGYGV", order);
    EXPECT_EQ(23, families["GR"]);
    EXPECT_EQ(22, families["GZ"]);
    EXPECT_EQ(22, families["GY"]);
    EXPECT_EQ(17, families["GV"]);
    const qel::TalixModel& gr12 = t.models[2];
    EXPECT_EQ("GR12-5", gr12.designation);
    EXPECT_DOUBLE_EQ(5, gr12.normal.stroke);
    EXPECT_DOUBLE_EQ(2.2, gr12.normal.energy);
    EXPECT_DOUBLE_EQ(804, gr12.normal.force);
}

} // namespace
