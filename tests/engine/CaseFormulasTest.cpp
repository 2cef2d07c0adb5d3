// SPDX-License-Identifier: MIT
// The application-case energies: every case against hand-computed values, the brake steps, the
// common tail, the support-force routine and the floating-point checks.
#include "calcstate.hpp"
#include "cases.hpp"
#include "fpguard.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

using qel::CalcState;

// Relative comparison for the engineering figures.
void expectNear(double expected, double actual, const char* what) {
    // The tolerance grows with the size of the expected value but never falls below an absolute
    // 1e-12, so a zero expectation such as W2 of case 1 is compared absolutely; for 1320.25 the
    // allowed deviation is about 1.32e-9.
    const double tol = 1e-12 * std::max(1.0, std::fabs(expected));
    EXPECT_NEAR(expected, actual, tol) << what;
}

// One row of the case table: the case identifier and raw inputs for takeOverCaseInputs, then the
// expected results of calculateCase in the order W1, W2, W3, impact speed, swing angle, W4 and
// effective mass.
struct CaseRow {
    const char* name;
    const char* caseId;
    // The input option passed to takeOverCaseInputs; case5 and case5_angular differ only here, and
    // vD drops from 1.0 to 0.8, so me = 2 * 109.375 / 0.8² = 341.796875 instead of 218.75.
    int angular;
    // Passed on as a pointer plus count; the count differs per case, from two values (case 1) to
    // five (cases 3, 9, 12).
    std::vector<double> values;
    double W1, W2, W3, vD, theta, W4, me;
    // Only the case17 row overrides this default, with 300 kg; every other row runs with a second
    // body of 40 kg.
    double mass2 = 40;
};

// Mass1 = 100 kg, Mass2 = 40 kg (second body of the two-body cases), MassPass 1, n = 2,
// c = 10 strokes per hour, s = 0.05 m. Values worked out by hand from the case table.
const CaseRow kCaseRows[] = {
    {"case1", "1", 0, {2.0, 0.1}, 100.0, 0, 100.0, 2.0, 0, 1000.0, 50.0},
    {"case2", "2", 0, {2.0, 300.0, 0.1}, 100.0, 7.5, 107.5, 2.0, 0, 1075.0, 53.75},
    {"case2_1", "2.1", 0, {2.0, 300.0, 0.1}, 100.0, -17.025, 82.975, 2.0, 0, 829.75, 41.4875},
    {"case2_2", "2.2", 0, {2.0, 300.0, 0.1}, 100.0, 32.025, 132.025, 2.0, 0, 1320.25, 66.0125},
    {"case3", "3", 0, {2.0, 2.5, 0.75, 12.0, 0.1}, 100.0, 23.4375, 129.4375, 2.0, 0, 1294.375,
     64.71875},
    {"case4", "4", 0, {2.0, 0.2}, 100.0, 4.905, 104.905, 2.0, 0, 1049.05, 52.4525},
    {"case5", "5", 0, {2.0, 150.0, 0.4, 0.8}, 100.0, 9.375, 109.375, 1.0, 7.125022367150729,
     1093.75, 218.75},
    {"case5_angular", "5", 1, {2.0, 150.0, 0.4, 0.8}, 100.0, 9.375, 109.375, 0.8,
     7.125022367150729, 1093.75, 341.796875},
    {"case6", "6", 0, {0.5, 1.0, 0.1}, 270.25, 24.525, 294.775, 3.2878564445547194, 0, 2947.75,
     54.53746530989824},
    {"case6_1", "6.1", 0, {2.0, 0.5, 30.0, 0.1}, 345.25, 12.262490606612447, 357.51249060661246,
     3.7161808352124095, 0, 3575.124906066125, 51.77588567800325},
    {"case6_1a", "6.1a", 0, {2.0, 30.0, 300.0, 0.1}, 100.0, -4.762490606612447,
     95.23750939338755, 2.0, 0, 952.3750939338755, 47.61875469669378},
    {"case6_1b", "6.1b", 0, {2.0, 30.0, 300.0, 0.1}, 100.0, 19.762490606612445,
     119.76249060661245, 2.0, 0, 1197.6249060661244, 59.88124530330622},
    {"case6_2", "6.2", 0, {0.5, 0.4, 0.8}, 245.25, 0, 245.25, 1.5660459763365826,
     7.125022367150729, 2452.5, 200.0},
    {"case6_2a", "6.2a", 0, {0.5, 0.4, 0.8}, 245.25, 49.05, 294.3, 1.5660459763365826,
     7.125022367150729, 2943.0, 240.0},
    {"case7", "7", 0, {2.0, 150.0, 0.4, 0.8}, 50.0, 9.375, 59.375, 1.0, 7.125022367150729,
     593.75, 118.75},
    {"case7_angular", "7", 1, {2.0, 150.0, 0.4, 0.8}, 100.0, 9.375, 109.375, 0.8,
     7.125022367150729, 1093.75, 341.796875},
    {"case8", "8", 0, {2.0, 150.0, 0.4, 0.8}, 33.333333333333336, 9.375, 42.708333333333336, 1.0,
     7.125022367150729, 427.08333333333337, 85.41666666666667},
    {"case8_angular", "8", 1, {2.0, 150.0, 0.4, 0.8}, 100.0, 9.375, 109.375, 0.8,
     7.125022367150729, 1093.75, 341.796875},
    {"case9", "9", 0, {2.0, 300.0, 0.3, 0.4, 0.8}, 33.333333333333336, 5.625, 38.958333333333336,
     1.0, 7.125022367150729, 389.58333333333337, 77.91666666666667},
    {"case9_angular", "9", 1, {2.0, 300.0, 0.3, 0.4, 0.8}, 100.0, 5.625, 105.625, 0.8,
     7.125022367150729, 1056.25, 330.078125},
    {"case10", "10", 0, {2.0, 0.1}, 100.0, 24.525, 124.525, 2.0, 0, 1245.25, 62.2625},
    {"case11", "11", 0, {2.0, 0.5, 0.2, 30.0}, 310.29282111629385, 8.014634916395362,
     318.30745603268923, 2.876538758606919, 0, 3183.0745603268924, 76.93719473292091},
    {"case12", "12", 0, {2.0, 0.5, 0.3, 0.6, 30.0}, 613.35, 17.167486849257426,
     630.5174868492575, 3.0144098372097092, 0, 6305.174868492575, 138.77861045838392},
    {"case13", "13", 0, {2.0, 0.5, 30.0}, 533.35, 17.167486849257426, 550.5174868492575,
     3.3508836226630696, 0, 5505.174868492575, 98.0578630368041},
    {"case14", "14", 0, {2.0, 0.5}, 205.10714285714286, 24.525, 229.63214285714287,
     2.8643124330780876, 0, 2296.3214285714284, 55.97858262232283},
    {"case15", "15", 0, {2.0, 0.5}, 287.15, 14.715, 301.865, 2.8643124330780876, 0, 3018.65,
     73.58714957339369},
    {"case16", "16", 0, {2.0, 0.5, 30.0}, 240.14288398110736, 24.525, 264.66788398110737,
     3.099308851864282, 0, 2646.678839811074, 55.10633494389313},
    {"case17", "17", 0, {2.0, 0.5, 80.0}, 879.3221535995608, 47.932215359956075,
     927.2543689595169, 2.9653366648654935, 0, 9272.54368959517, 210.9020829655531, 300.0},
    {"case18", "18", 0, {2.0, 12.0, 500.0}, 100.0, 12.5, 118.5, 2.0, 0, 1185.0, 59.25},
    {"case18_1", "18.1", 0, {2.0, 0.4, 0.8}, 10.0, 0, 10.0, 2.0, 0, 100.0, 5.0},
    {"case19", "19", 0, {2.0, 300.0, 12.0}, 50.0, 7.5, 63.5, 1.0, 0, 635.0, 127.0},
    {"case20", "20", 0, {2.0, 300.0, 0.5, 12.0}, 44.642857142857146, 7.5, 58.142857142857146,
     2.5, 0, 581.4285714285714, 18.60571428571429},
    {"case21", "21", 0, {2.0, 300.0, 0.5, 12.0}, 22.321428571428573, 7.5, 35.82142857142857,
     1.25, 0, 358.21428571428567, 45.85142857142857},
    {"case22", "22", 0, {2.0, 300.0, 12.0}, 100.0, 7.5, 113.5, 2.0, 0, 1135.0, 56.75},
};

// A state ready for one run: inputs of the row taken over, candidate slot 1 of category 0.
CalcState stateFor(const CaseRow& row) {
    // Candidates are reset before slot 1 gets category 0, so no category or braking force left
    // over from another run reaches the formulas.
    CalcState s;
    qel::resetCandidates(s);
    s.slot(1).CandCategory = 0;
    s.CaseId = row.caseId;
    s.Mass1 = 100;
    s.Mass2 = row.mass2;
    s.MassPass = 1;
    s.AbsorberCount = 2;
    s.CyclesPerHour = 10;
    s.Stroke = 0.05;
    // Checked so that a case the input routine does not accept fails here rather than running on
    // stale inputs; the state is returned either way.
    EXPECT_TRUE(qel::takeOverCaseInputs(s, row.values.data(), static_cast<int>(row.values.size()),
                                        row.angular));
    return s;
}

// Lets gtest print the row name in failure messages instead of a byte dump of the struct.
void PrintTo(const CaseRow& row, std::ostream* os) { *os << row.name; }

class CaseTable : public testing::TestWithParam<CaseRow> {};

// The rows bear out W1 = m v² / 2 / n and me = 2 W3 / vD²; for case 1, 0.5 * 100 * 2² / 2
// absorbers = 100 J and 2 * 100 / 2² = 50 kg.
TEST_P(CaseTable, EnergiesSpeedAndAngleMatchHandValues) {
    const CaseRow& row = GetParam();
    CalcState s = stateFor(row);
    qel::calculateCase(s);
    expectNear(row.W1, s.W1, "W1");
    expectNear(row.W2, s.W2, "W2");
    expectNear(row.W3, s.W3, "W3");
    expectNear(row.vD, s.ImpactSpeed, "vD");
    expectNear(row.theta, s.SwingAngle, "theta");
    // W4 is W3 times the ten strokes per hour of stateFor: 107.5 J of case 2 gives 1075 J.
    expectNear(row.W4, s.W4, "W4");
    expectNear(row.me, s.EffectiveMass, "me");
    // Both forces divide by the 0.05 m stroke set in stateFor: case 1 gives 100 * 1.1 / 0.05 =
    // 2200 N and 100 * 1.5 / 0.05 = 3000 N.
    expectNear(row.W3 * 1.1 / 0.05, s.Force11, "F11");
    expectNear(row.W3 * 1.5 / 0.05, s.Force15, "F15");
}

// The row name becomes the test suffix, so names have to be unique and made only of letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(EveryCase, CaseTable, testing::ValuesIn(kCaseRows),
                         [](const auto& info) { return std::string(info.param.name); });

// One absorber, so nothing is divided: 100 kg at 1 m/s gives W1 = 50 J, W4 = 50 J at one stroke
// per hour and me = 2 * 50 / 1² = 100 kg.
TEST(CaseFormulas, ExamplesOfTheCaseTable) {
    CalcState s;
    qel::resetCandidates(s);
    s.CaseId = "1";
    s.Mass1 = 100;
    s.MassPass = 1;
    s.AbsorberCount = 1;
    s.CyclesPerHour = 1;
    s.Stroke = 0.05;
    s.Speed = 1;
    qel::calculateCase(s);
    EXPECT_DOUBLE_EQ(50, s.W1);
    EXPECT_DOUBLE_EQ(0, s.W2);
    EXPECT_DOUBLE_EQ(50, s.W3);
    EXPECT_DOUBLE_EQ(50, s.W4);
    EXPECT_DOUBLE_EQ(1, s.ImpactSpeed);
    EXPECT_DOUBLE_EQ(100, s.EffectiveMass);

    // The same state is reused with Speed at 0, so the impact speed comes from the drop alone: W1
    // = 10 * 9.81 * 0.5 = 49.05 J, W2 = 10 * 9.81 * 0.05 m stroke = 4.905 J, vD = sqrt(2 * 9.81 *
    // 0.5).
    s.CaseId = "6";
    s.Mass1 = 10;
    s.Height = 0.5;
    s.Speed = 0;
    qel::calculateCase(s);
    EXPECT_DOUBLE_EQ(49.05, s.W1);
    EXPECT_DOUBLE_EQ(4.905, s.W2);
    EXPECT_DOUBLE_EQ(53.955, s.W3);
    EXPECT_DOUBLE_EQ(std::sqrt(9.81), s.ImpactSpeed);
}

// MassPass decides which input becomes Mass: 2 takes Mass2, 1 takes Mass1, 0 leaves Mass as it
// was.
TEST(CaseFormulas, MassFollowsThePassExceptInTheTwoBodyCases) {
    CalcState s;
    qel::resetCandidates(s);
    s.Mass1 = 80;
    s.Mass2 = 100;
    s.AbsorberCount = 1;
    s.CyclesPerHour = 1;
    s.Stroke = 0.1;
    s.Speed = 1;
    s.CaseId = "1";
    s.MassPass = 2;
    qel::calculateCase(s);
    EXPECT_DOUBLE_EQ(100, s.Mass);
    s.MassPass = 1;
    qel::calculateCase(s);
    EXPECT_DOUBLE_EQ(80, s.Mass);
    s.MassPass = 0; // neither pass: the mass stays
    s.Mass = 55;
    qel::calculateCase(s);
    EXPECT_DOUBLE_EQ(55, s.Mass);

    // In case 20 the second body is SecondMass, so even pass 2 keeps Mass at Mass1 (80 kg) instead
    // of taking Mass2.
    s.CaseId = "20";
    s.SecondMass = 100;
    s.MassPass = 2;
    qel::calculateCase(s);
    EXPECT_DOUBLE_EQ(80, s.Mass);
}

// An identifier without formulas keeps every input and energy as it was and runs only the tail: W4
// = 30 J * 4 = 120 J, me = 2 * 30 / 2² = 15 kg, Force11 = 30 * 1.1 / 0.1 = 330 N.
TEST(CaseFormulas, UnknownCaseRecomputesOnlyTheTail) {
    CalcState s;
    qel::resetCandidates(s);
    s.CaseId = "6.3";
    s.W1 = 1;
    s.W2 = 2;
    s.W3 = 30;
    s.ImpactSpeed = 2;
    s.SwingAngle = 7;
    s.CyclesPerHour = 4;
    s.Stroke = 0.1;
    s.Mass = 9;
    qel::calculateCase(s);
    EXPECT_EQ(1, s.W1);
    EXPECT_EQ(2, s.W2);
    EXPECT_EQ(30, s.W3);
    EXPECT_EQ(2, s.ImpactSpeed);
    EXPECT_EQ(7, s.SwingAngle);
    EXPECT_EQ(9, s.Mass);
    EXPECT_DOUBLE_EQ(120, s.W4);
    EXPECT_DOUBLE_EQ(15, s.EffectiveMass);
    EXPECT_DOUBLE_EQ(330, s.Force11);
}

// Both forces are set high so that any use of them would show in W2; W1 comes only from the
// masses, radii and speed: (5 + 10 * 0.5) * 0.5 = 5 J.
TEST(CaseFormulas, CaseEighteenOneIgnoresTheDriveForce) {
    CalcState s;
    qel::resetCandidates(s);
    s.CaseId = "18.1";
    s.DriveForce = 5000;
    s.SecondForce = 5000;
    s.Mass1 = 10;
    s.SecondMass = 10;
    s.MountRadius = 1;
    s.SpeedRadius = 0.5;
    s.Speed = 1;
    s.AbsorberCount = 1;
    s.CyclesPerHour = 1;
    s.Stroke = 0.05;
    qel::calculateCase(s);
    EXPECT_EQ(0, s.W2);
    EXPECT_DOUBLE_EQ((5 + 10 * 0.5) * 0.5, s.W1);
}

// --- brake candidates ---

CalcState brakeState(const char* caseId, int category) {
    // The category and the braking force are set on slot 3, the slot CandidateIndex names, and the
    // braking time is read back from that slot.
    CalcState s;
    qel::resetCandidates(s);
    s.CandidateIndex = 3;
    s.slot(3).CandCategory = category;
    s.slot(3).CandStroke = 2000; // braking force, N
    s.CaseId = caseId;
    s.Mass1 = 100;
    s.MassPass = 1;
    s.AbsorberCount = 2;
    s.CyclesPerHour = 10;
    s.Stroke = 0.05;
    s.Speed = 2;
    // DriveForce and ReactionTime feed the brake formulas: during the 0.1 s reaction time the
    // speed changes by (F / m - g) * t.
    s.DriveForce = 300;
    s.ReactionTime = 0.1;
    return s;
}

// In the brake steps the result fields change meaning: W1 speed at engagement, W3 deceleration, W2
// distance in the reaction time, CandUtil braking time, W4 braking distance, EffectiveMass
// stopping time, SupportForce stopping distance, DecelTime total braking force (2000 N on each of
// 2 absorbers).
TEST(BrakeSteps, RailBrakeWithUpwardDrive) {
    CalcState s = brakeState("2.1", 5);
    qel::calculateCase(s);
    const double w1 = 2 + (3 - 9.81) * 0.1; // 1.319 m/s when the brake engages
    const double w3 = (2000 + 17.025) * 2 / 100; // deceleration, table W2 = -17.025 J
    const double w2 = 2 * 0.1 + (3 - 9.81) * 0.5 * 0.01;
    expectNear(w1, s.W1, "W1");
    expectNear(w3, s.W3, "W3");
    expectNear(w2, s.W2, "W2");
    const double bt = w1 / w3;
    expectNear(bt, s.slot(3).CandUtil, "braking time");
    expectNear(0.5 * w1 * w1 / w3, s.W4, "braking distance");
    expectNear(bt + 0.1, s.EffectiveMass, "stopping time");
    expectNear(0.5 * w1 * w1 / w3 + w2, s.SupportForce, "stopping distance");
    expectNear(4000, s.DecelTime, "total braking force");
}

// Category 6 with the drop case yields the brake-style W1, W2 and W3, but W4 and me come from the
// ordinary tail (W3 * 10 strokes, 2 W3 / vD²), and no braking time is written.
TEST(BrakeSteps, PositioningGroupRunsBrakeStepsButTheOrdinaryTail) {
    CalcState s = brakeState("6", 6);
    s.Height = 0.2;
    qel::calculateCase(s);
    // With 2 m/s and a 0.2 m drop, vD = sqrt(4 + 3.924) ≈ 2.815 m/s.
    const double vD = std::sqrt(4 + 19.62 * 0.2);
    expectNear(vD + 9.81 * 0.1, s.W1, "W1");
    // Here the drive term is the weight on the stroke: (2000 - 24.525) * 2 / 100 = 39.5095 m/s².
    const double w3 = (2000 - 100 * 9.81 * 0.05 / 2) * 2 / 100;
    expectNear(w3, s.W3, "W3");
    expectNear(vD * 0.1 + 4.905 * 0.01, s.W2, "W2");
    expectNear(w3 * 10, s.W4, "W4");
    expectNear(w3 * 2 / vD / vD, s.EffectiveMass, "me");
    EXPECT_EQ(0, s.slot(3).CandUtil);
}

// Case 3 takes its own deceleration formula and subtracts its table W2, 750 * 2.5 * 0.05 / 2 / 2 =
// 23.4375 J as in the case3 row; W2 is just 2 m/s * 0.1 s, with no acceleration term.
TEST(BrakeSteps, MotorCaseUsesItsOwnDeceleration) {
    CalcState s = brakeState("3", 5);
    s.MotorPower = 0.75;
    s.StallFactor = 2.5;
    s.ExtraEnergy = 12;
    qel::calculateCase(s);
    const double w2table = 750 * 2.5 * 0.05 / 2 / 2;
    expectNear(2.0 * 2 / (100 * 4 + 24) * (2000 - w2table) * 2, s.W3, "W3");
    expectNear(0.2, s.W2, "W2");
}

// A zero Mass1 turns into 1 kg; W3 then stays at 1 and the braking time is 2 m/s / 1 = 2 s.
TEST(BrakeSteps, ZeroMassBecomesOneAndSkipsTheDeceleration) {
    CalcState s = brakeState("1", 5);
    s.Mass1 = 0;
    qel::calculateCase(s);
    EXPECT_EQ(1, s.Mass);
    EXPECT_EQ(1, s.W3);
    EXPECT_EQ(0, s.W2); // the table value of case 1, not the distance
    EXPECT_DOUBLE_EQ(2, s.slot(3).CandUtil);
}

// With no braking force W3 turns negative; the tail then writes nothing, so the values set before
// the call survive.
TEST(BrakeSteps, FailedTailKeepsThePreviousRun) {
    CalcState s = brakeState("2", 5);
    s.slot(3).CandStroke = 0; // braking force below the drive energy: W3 < 0
    s.W4 = 123;
    s.EffectiveMass = 45;
    s.SupportForce = 67;
    qel::calculateCase(s);
    EXPECT_LT(s.W3, 0);
    EXPECT_EQ(123, s.W4);
    EXPECT_EQ(45, s.EffectiveMass);
    EXPECT_EQ(67, s.SupportForce);
}

// Case 4 has no brake branch: category 6 changes nothing and W1 stays the ordinary 0.5 * 100 * 2²
// / 2 = 100 J.
TEST(BrakeSteps, OtherCasesIgnoreTheCategory) {
    CalcState s = brakeState("4", 6);
    s.Friction = 0.2;
    qel::calculateCase(s);
    EXPECT_DOUBLE_EQ(100, s.W1);
}

// Unlike case 1, where a zero mass becomes 1 kg, a zero mass in case 2.2 ends in
// FloatingPointFault rather than in a result.
TEST(BrakeSteps, DriveCaseWithZeroMassIsAFault) {
    CalcState s = brakeState("2.2", 5);
    s.Mass1 = 0;
    EXPECT_THROW(qel::calculateCase(s), qel::FloatingPointFault);
}

// --- support force ---

struct FactorRow {
    const char* name;
    const char* article;
    double k;
};

// Within the ZVZ series the size and suffix decide, so 45-50, 33-25 and 300-100 take 1.5 and 25-40
// takes 1.2; series not listed and the placeholder "-" fall back to 1.5.
const FactorRow kFactorRows[] = {
    {"safety45", "ZVZ45-50", 1.5},     {"safety33", "ZVZ33-25", 1.5},
    {"safety300", "ZVZ300-100", 1.5},  {"safetyOther", "ZVZ25-40", 1.2},
    {"safetyCustom", "ZVZ25WZFxxxx", 1.1}, {"zwf", "ZWF20-30", 1.1},
    {"zwx", "ZWX20", 1.1},             {"zw", "ZW20-30", 1.2},
    {"vh", "VH40", 1.2},               {"jzvz", "JZVZ33", 1.2},
    {"jjh", "JJH10", 1.2},             {"otherSeries", "KV33-25", 1.5},
    {"empty", "-", 1.5},
};

void PrintTo(const FactorRow& row, std::ostream* os) { *os << row.name; }

class SupportFactor : public testing::TestWithParam<FactorRow> {};

// Compared exactly because the factor is chosen from the designation, not computed.
TEST_P(SupportFactor, ChosenByDesignation) {
    EXPECT_DOUBLE_EQ(GetParam().k, qel::supportForceFactor(GetParam().article));
}

INSTANTIATE_TEST_SUITE_P(Designations, SupportFactor, testing::ValuesIn(kFactorRows),
                         [](const auto& info) { return std::string(info.param.name); });

// With ZVZ25-40 (k = 1.2): SupportForce = 100 * 1.2 / 0.05 * 2 = 4800 N, DecelTime = 0.05 * 2.6 /
// 2 = 0.065, Deceleration = 2 * 0.6 * 2 / 0.05 = 48; case 19 doubles the deceleration to 96.
TEST(SupportForce, ForceTimeAndDeceleration) {
    CalcState s;
    s.CurArticle = "ZVZ25-40";
    s.CaseId = "1";
    s.W3 = 100;
    s.Stroke = 0.05;
    s.AbsorberCount = 2;
    s.ImpactSpeed = 2;
    qel::calculateSupportForce(s);
    EXPECT_DOUBLE_EQ(100 * 1.2 / 0.05 * 2, s.SupportForce);
    EXPECT_DOUBLE_EQ(0.05 * 2.6 / 2, s.DecelTime);
    EXPECT_DOUBLE_EQ(2 * 0.6 * 2 / 0.05, s.Deceleration);
    s.CaseId = "19";
    qel::calculateSupportForce(s);
    EXPECT_DOUBLE_EQ(2 * 2 * 0.6 * 2 / 0.05, s.Deceleration);
}

// --- input slots ---

TEST(InputSlots, AngularOptionZeroesTheSpeedRadius) {
    // For case 5 the slots map value 2 to DriveTorque, 3 to MountRadius and 4 to SpeedRadius; with
    // option 1 only three values are read and SpeedRadius is set to 0.
    CalcState s;
    s.CaseId = "5";
    const double v[] = {1, 2, 3, 4};
    ASSERT_TRUE(qel::takeOverCaseInputs(s, v, 4, 0));
    EXPECT_EQ(4, s.SpeedRadius);
    EXPECT_EQ(0, s.AngularInput);
    ASSERT_TRUE(qel::takeOverCaseInputs(s, v, 3, 1)); // L is not needed with j = 1
    EXPECT_EQ(0, s.SpeedRadius);
    EXPECT_EQ(1, s.AngularInput);
    EXPECT_EQ(3, s.MountRadius);
    EXPECT_EQ(2, s.DriveTorque);
}

// The slot meaning depends on the case: case 14 copies Mass2 into SecondMass and zeroes
// ExtraEnergy even though it held 99, case 20 reads Speed2 and ExtraEnergy from slots 3 and 4, and
// case 3 reads four named inputs from slots 2 to 5.
TEST(InputSlots, SecondMassAndExtraEnergy) {
    CalcState s;
    s.Mass2 = 70;
    s.ExtraEnergy = 99;
    s.CaseId = "14";
    const double v[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(qel::takeOverCaseInputs(s, v, 5, 0));
    EXPECT_EQ(70, s.SecondMass);
    EXPECT_EQ(0, s.ExtraEnergy);
    s.CaseId = "20";
    ASSERT_TRUE(qel::takeOverCaseInputs(s, v, 5, 0));
    EXPECT_EQ(4, s.ExtraEnergy);
    EXPECT_EQ(3, s.Speed2);
    s.CaseId = "3";
    ASSERT_TRUE(qel::takeOverCaseInputs(s, v, 5, 0));
    EXPECT_EQ(2, s.StallFactor);
    EXPECT_EQ(3, s.MotorPower);
    EXPECT_EQ(4, s.ExtraEnergy);
    EXPECT_EQ(5, s.ReactionTime);
}

// Case 1 reads two values and assigns none of the other inputs, so DriveForce and Height keep what
// they held.
TEST(InputSlots, UnnamedFieldsKeepTheirValues) {
    CalcState s;
    s.DriveForce = 77;
    s.Height = 3;
    s.CaseId = "1";
    const double v[] = {1, 2};
    ASSERT_TRUE(qel::takeOverCaseInputs(s, v, 2, 0));
    EXPECT_EQ(77, s.DriveForce);
    EXPECT_EQ(3, s.Height);
}

// An identifier without a slot table answers false without throwing; a known case with fewer
// values than it reads (case 12 reads five) or with null data throws std::out_of_range.
TEST(InputSlots, UnknownCaseAndMissingValues) {
    CalcState s;
    s.CaseId = "6.3";
    const double v[] = {1, 2, 3};
    EXPECT_FALSE(qel::takeOverCaseInputs(s, v, 3, 0));
    s.CaseId = "12";
    EXPECT_THROW(qel::takeOverCaseInputs(s, v, 3, 0), std::out_of_range);
    EXPECT_THROW(qel::takeOverCaseInputs(s, nullptr, 5, 0), std::out_of_range);
}

// --- floating-point faults ---

struct FaultRow {
    const char* name;
    const char* caseId;
    double n, stroke, height, radius;
};

// Each row breaks one input of its case: no absorbers, a zero stroke, a drop of -5 m that makes
// sqrt(1 + 2 * 9.81 * (-5)) negative, a zero mount radius, or a zero speed radius in case 6.2.
const FaultRow kFaultRows[] = {
    {"noAbsorbers", "1", 0, 0.05, 0, 1},
    {"zeroStroke", "2", 1, 0, 0, 1},
    {"negativeDropHeight", "6", 1, 0.05, -5, 1},
    {"zeroRadius", "5", 1, 0.05, 0, 0},
    {"zeroSpeedRadius", "6.2", 1, 0.05, 0.5, 1},
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

class FaultTable : public testing::TestWithParam<FaultRow> {};

// SpeedRadius 0 and AngularInput 1 are the same in every row; only the row's own field differs.
TEST_P(FaultTable, BecomesAFloatingPointFault) {
    const FaultRow& row = GetParam();
    CalcState s;
    qel::resetCandidates(s);
    s.CaseId = row.caseId;
    s.Mass1 = 10;
    s.MassPass = 1;
    s.AbsorberCount = row.n;
    s.CyclesPerHour = 1;
    s.Stroke = row.stroke;
    s.Speed = 1;
    s.Height = row.height;
    s.MountRadius = row.radius;
    s.SpeedRadius = 0;
    s.AngularInput = 1;
    EXPECT_THROW(qel::calculateCase(s), qel::FloatingPointFault);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTable, testing::ValuesIn(kFaultRows),
                         [](const auto& info) { return std::string(info.param.name); });

// 0.5 * 1e300 * (1e10)² is far beyond the largest double (about 1.8e308), so the overflow is
// reported as a FloatingPointFault.
TEST(FloatingPoint, HugeInputsOverflow) {
    CalcState s;
    qel::resetCandidates(s);
    s.CaseId = "1";
    s.Mass1 = 1e300;
    s.MassPass = 1;
    s.AbsorberCount = 1;
    s.CyclesPerHour = 1;
    s.Stroke = 0.05;
    s.Speed = 1e10;
    EXPECT_THROW(qel::calculateCase(s), qel::FloatingPointFault);
}

// First half: after a fault inside calculateCase none of kFpFaultFlags is still raised. Second
// half: a divide-by-zero the caller raised before a successful run is still raised afterwards.
TEST(FloatingPoint, CallerFlagsAreLeftAsTheyWere) {
    std::feclearexcept(FE_ALL_EXCEPT);
    CalcState s;
    qel::resetCandidates(s);
    s.CaseId = "1";
    s.MassPass = 1;
    s.AbsorberCount = 0;
    EXPECT_THROW(qel::calculateCase(s), qel::FloatingPointFault);
    EXPECT_EQ(0, std::fetestexcept(qel::kFpFaultFlags));

    // volatile keeps the compiler from folding 1 / 0 at build time, so the flag is really raised
    // at run time.
    volatile double zero = 0;
    volatile double inf = 1 / zero; // the caller's own fault stays visible to the caller
    (void)inf;
    s.AbsorberCount = 1;
    s.Stroke = 0.1;
    s.Speed = 1;
    s.Mass1 = 1;
    qel::calculateCase(s);
    EXPECT_NE(0, std::fetestexcept(FE_DIVBYZERO));
    // Cleared so that no flag from this test carries into later ones.
    std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace
