// SPDX-License-Identifier: MIT
// Limit values of a result row: mass ranges (closed form, iterative, the wagon cases), speed and
// height ranges, stroke rate, drive force and torque, the emergency-stop shortcut, the clamp
// and the refusal of rows that do not exist.
#include "calcstate.hpp"
#include "cases.hpp"
#include "fpguard.hpp"
#include "limits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using qel::CalcState;

// One stored row: case 1, 100 kg at 1 m/s on one absorber, 10 strokes per hour; the absorber
// takes 500 J per stroke, 1 000 000 J/h and 10 to 1000 kg; stroke 50 mm.
class Limits : public testing::Test {
protected:
    CalcState s;

    void SetUp() override {
        qel::resetCandidates(s);
        s.CaseId = "1";
        s.Mass1 = 100;
        s.Mass = 100;
        s.MassSelect = 1;
        s.Speed = 1;
        s.AbsorberCount = 1;
        s.CyclesPerHour = 10;
        s.EmergencyStop = "nein";
        s.CandidateRows = 1;
        s.CandidateIndex = 2;
        qel::Candidate& c = cand();
        c.CandArticle = "KV45-50";
        c.CandStroke = 50;
        c.CandW31 = 500;
        c.CandW41 = c.CandW42 = c.CandW43 = 1e6;
        c.CandW3 = 50;
        c.CandW4 = 500;
        c.CandWeMin = 10;
        c.CandWeMax = 1000;
        c.CandVdMin = 0.1;
        c.CandVdMax = 12;
        c.CandEmergencyFactor = 1;
        c.CandReturnTime = 0.2;
        c.CandDecelTime = 0.13;
    }

    qel::Candidate& cand() { return s.slot(1); }
};

TEST_F(Limits, ClosedFormMassRangeOfCaseOne) {
    s.Speed = 2;
    const qel::LimitPair p = qel::limitsMass(s, 1);
    EXPECT_DOUBLE_EQ(10, p.lower);  // 10 kg * 4 / 2 / 2 J/kg
    EXPECT_DOUBLE_EQ(249, p.upper); // min(1000, 250) lowered by 1
    EXPECT_EQ(1, s.CandidateIndex);

    s.Mass = 300; // never below the current mass
    EXPECT_DOUBLE_EQ(300, qel::limitsMass(s, 1).upper);

    s.Mass = 100;
    cand().CandWeMax = 0; // no effective-mass limit: the energy bound alone
    EXPECT_DOUBLE_EQ(249, qel::limitsMass(s, 1).upper);
    cand().CandW31 = 5000;
    EXPECT_DOUBLE_EQ(2490, qel::limitsMass(s, 1).upper);
}

// A row that the next calculation fills without permissible energies (a profile damper) gets
// no limits from the row stored in that slot before: the reset empties every field.
TEST_F(Limits, NothingOfAnEarlierCalculationSurvivesTheReset) {
    qel::resetCandidates(s);
    const qel::Candidate& c = cand();
    EXPECT_EQ(0, c.CandW31);
    EXPECT_EQ(0, c.CandW41);
    EXPECT_EQ(0, c.CandW43);
    EXPECT_EQ(0, c.CandStroke);
    EXPECT_EQ(0, c.CandVdMax);
    EXPECT_EQ(0, c.CandReturnTime);
    EXPECT_EQ(1.0, c.CandEmergencyFactor);
    EXPECT_EQ("-", c.CandArticle);
    s.CandidateRows = 1;
    cand().CandArticle = "GY80-20";
    // The mass range of a row without permissible energies is the current mass alone, as in a
    // fresh process.
    EXPECT_DOUBLE_EQ(100, qel::limitsMass(s, 1).upper);
}

TEST_F(Limits, ClosedFormHonoursTheEnergyPerHour) {
    s.Speed = 2;
    s.CyclesPerHour = 1000;
    cand().CandW4 = 0; // W4 limit = W41 = 1e6: 1000 J per stroke
    cand().CandW31 = 5000;
    cand().CandWeMax = 1e6;
    EXPECT_DOUBLE_EQ(499, qel::limitsMass(s, 1).upper); // 1000 J / 2 J/kg, lowered by 1
}

TEST_F(Limits, EmergencyShortcutForSafetyAbsorbers) {
    s.EmergencyStop = "ja";
    s.Mass1 = 80;
    s.Mass2 = 120;
    s.Speed = 1.7;
    s.DriveForce = 250;
    s.DriveTorque = 40;
    s.CyclesPerHour = 1;
    for (const char* article : {"ZVZ45-50", "VH20", "JH10", "ZW25-1xxxx"}) {
        cand().CandArticle = article;
        const qel::LimitPair m = qel::limitsMass(s, 1);
        EXPECT_EQ(80, m.lower);
        EXPECT_EQ(120, m.upper);
        const qel::LimitPair v = qel::limitsValue(s, 1);
        EXPECT_EQ(1.7, v.lower);
        EXPECT_EQ(1.7, v.upper);
        EXPECT_EQ(1, qel::limitsCycles(s, 1));
        EXPECT_EQ(250, qel::limitsForce(s, 1));
        EXPECT_EQ(40, qel::limitsTorque(s, 1));
    }
    cand().CandArticle = "KV45-50"; // other series are calculated
    EXPECT_NE(250, qel::limitsForce(s, 1));
}

TEST_F(Limits, SpeedRange) {
    // W3 = 50 v^2 must stay below 500 J; vD above sqrt(500 * 0.1 / 1000).
    const qel::LimitPair p = qel::limitsValue(s, 1);
    EXPECT_NEAR(3.16, p.upper, 1e-9);
    EXPECT_NEAR(0.23, p.lower, 1e-9);
    EXPECT_EQ(1, s.Speed); // put back
}

TEST_F(Limits, SpeedRangeClampedToTheSettings) {
    s.Factor1 = 0.5;
    s.Factor2 = 1.5;
    const qel::LimitPair p = qel::limitsValue(s, 1);
    EXPECT_DOUBLE_EQ(0.5, p.lower);
    EXPECT_DOUBLE_EQ(1.5, p.upper);
    s.Factor1 = 0.1; // below the computed value: no effect
    s.Factor2 = 4;
    const qel::LimitPair q = qel::limitsValue(s, 1);
    EXPECT_NEAR(0.23, q.lower, 1e-9);
    EXPECT_NEAR(3.16, q.upper, 1e-9);
}

TEST_F(Limits, SpeedRangeOfAnImpactSpeedWindow) {
    cand().CandVdMin = 0.495;
    cand().CandVdMax = 2.005;
    const qel::LimitPair p = qel::limitsValue(s, 1);
    EXPECT_NEAR(2.0, p.upper, 1e-9);
    EXPECT_NEAR(0.5, p.lower, 1e-9);
}

TEST_F(Limits, HeightRangeInTheDropCases) {
    s.CaseId = "6";
    s.Height = 0.3;
    s.Speed = 0;
    // W3 = 100 * 9.81 * (h + 0.05) < 500 J: h below 0.4597 m. Downwards the effective mass
    // 100 + 5/h kg stays below 1000 kg down to the last step above 0.
    const qel::LimitPair p = qel::limitsValue(s, 1);
    EXPECT_NEAR(0.45, p.upper, 1e-9);
    EXPECT_NEAR(0.01, p.lower, 1e-9);
    EXPECT_EQ(0.3, s.Height);
    EXPECT_EQ(0, s.Speed);
}

TEST_F(Limits, LowerSpeedStopsAboveZero) {
    cand().CandWeMax = 0; // no effective-mass limit, hence no lowest rated speed
    cand().CandVdMin = 0;
    const qel::LimitPair p = qel::limitsValue(s, 1);
    EXPECT_GT(p.lower, 0);
    EXPECT_LT(p.lower, 0.011);
}

TEST_F(Limits, StrokeRate) {
    // W4 limit 1e6 J/h over 50 J: 20 000; cycle time 0.33 s: 10 909.
    EXPECT_EQ(10909, qel::limitsCycles(s, 1));
    cand().CandReturnTime = 10;
    cand().CandDecelTime = 0;
    EXPECT_EQ(360, qel::limitsCycles(s, 1));
    cand().CandReturnTime = 0; // no second bound
    EXPECT_EQ(20000, qel::limitsCycles(s, 1));
    cand().CandW3 = 0; // no first bound: the previous answer stays
    EXPECT_EQ(20000, qel::limitsCycles(s, 1));
    EXPECT_EQ(20000, s.LimCycles);
}

TEST_F(Limits, StrokeRateRoundsHalvesToEven) {
    cand().CandReturnTime = 0;
    cand().CandDecelTime = 0;
    cand().CandW3 = 400;
    cand().CandW4 = 0;
    cand().CandW41 = 1000; // 2.5 strokes per hour
    EXPECT_EQ(2, qel::limitsCycles(s, 1));
    s.EmergencyStop = "ja";
    cand().CandArticle = "KV45-50";
    cand().CandEmergencyFactor = 0.5; // 1000 / 200
    EXPECT_EQ(5, qel::limitsCycles(s, 1));
}

TEST_F(Limits, DriveForce) {
    s.CaseId = "2";
    s.DriveForce = 300;
    // W3 = 50 + 0.05 F must stay below 500 J: F below 9000 N, in steps of 10.
    EXPECT_DOUBLE_EQ(8990, qel::limitsForce(s, 1));
    EXPECT_EQ(300, s.DriveForce);
    // A start of at most 1 N takes steps of 1 and answers the first force that failed.
    s.DriveForce = 0.5;
    EXPECT_DOUBLE_EQ(9000.5, qel::limitsForce(s, 1));
    EXPECT_EQ(0.5, s.DriveForce);
}

TEST_F(Limits, NegativeStartForceTakesNoStep) {
    s.CaseId = "2";
    s.DriveForce = -5;
    EXPECT_DOUBLE_EQ(-5, qel::limitsForce(s, 1));
}

TEST_F(Limits, DriveTorque) {
    s.CaseId = "5";
    s.AngularInput = 1;
    s.MountRadius = 1;
    s.DriveTorque = 2000; // W3 = 50 + 0.05 M below 500 J: M below 9000 Nm
    EXPECT_DOUBLE_EQ(8990, qel::limitsTorque(s, 1));
    EXPECT_EQ(2000, s.DriveTorque);
}

TEST_F(Limits, IterativeMassSearch) {
    // Case 2.1 with 1000 N upwards: W3 = 50 + 0.0095 m, me = 100 + 0.019 m.
    s.CaseId = "2.1";
    s.DriveForce = 1000;
    cand().CandWeMax = 110; // m up to 526.3 kg
    cand().CandWeMin = 101; // m from 52.63 kg
    const qel::LimitPair p = qel::limitsMass(s, 1);
    EXPECT_NEAR(526.3, p.upper, 1e-6);
    EXPECT_NEAR(52.7, p.lower, 1e-6);
    EXPECT_EQ(100, s.Mass1);
    EXPECT_EQ(0, s.Mass2);
    EXPECT_EQ(100, s.Mass);
}

TEST_F(Limits, IterativeMassSearchStopsAfterTenThousandSteps) {
    s.CaseId = "2.1";
    s.DriveForce = 1000;
    const qel::LimitPair p = qel::limitsMass(s, 1);
    EXPECT_NEAR(100 + 10000 * 0.1, p.upper, 1e-6); // never fails within the steps
    EXPECT_EQ(0, p.lower);                          // reached the zero mass
}

TEST_F(Limits, IterativeMassStepsByMassAndInput) {
    s.CaseId = "14";
    s.SecondMass = 1;
    s.Height = 0;
    cand().CandW31 = 1e6;
    cand().CandW41 = 1e9;
    cand().CandWeMax = 1e9;
    // The two-body cases take Mass1 in the formulas: upwards nothing changes, so the search
    // runs its full course at the step of the start mass.
    s.Mass1 = 2000;
    EXPECT_NEAR(2000 + 10000 * 1.1, qel::limitsMass(s, 1).upper, 1e-3);
    s.Mass1 = 8;
    EXPECT_NEAR(8 + 10000 * 0.01, qel::limitsMass(s, 1).upper, 1e-6);
}

// --- the wagon cases ---

// Runs the case formulas for a moving mass m and returns the state.
CalcState runWagon(const CalcState& base, double m) {
    CalcState t = base;
    t.Mass1 = m;
    t.MassPass = 1;
    t.CandidateIndex = 1;
    t.Stroke = 0.05;
    qel::calculateCase(t);
    return t;
}

class WagonLimits : public Limits, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Limits::SetUp();
        s.CaseId = GetParam();
        s.Speed = 1.5;
        s.Speed2 = 0.5;
        s.SecondMass = 400;
        s.DriveForce = 200;
        s.ExtraEnergy = 0;
        s.AbsorberCount = 1;
        cand().CandW31 = 300;
        cand().CandWeMin = 50;
        cand().CandWeMax = 1e6;
    }
};

TEST_P(WagonLimits, BoundsMeetTheRatings) {
    const qel::LimitPair p = qel::limitsMass(s, 1);
    ASSERT_GT(p.lower, 0);
    ASSERT_GT(p.upper, p.lower);
    // At the upper mass the absorber takes exactly its energy per stroke ...
    EXPECT_NEAR(300, runWagon(s, p.upper).W3, 1e-6);
    // ... and at the lower mass the effective mass reaches the permissible minimum.
    EXPECT_NEAR(50, runWagon(s, p.lower).EffectiveMass, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, WagonLimits, testing::Values("20", "21"));

TEST_F(Limits, WagonWithoutAFiniteBound) {
    s.CaseId = "20";
    s.Speed = 1;
    s.Speed2 = 0;
    s.SecondMass = 10; // a light second wagon: the reduced mass never exceeds 10 kg
    const qel::LimitPair p = qel::limitsMass(s, 1);
    EXPECT_GT(p.upper, 1e6);
    EXPECT_TRUE(std::isfinite(p.upper));
}

TEST_F(Limits, HalvedWagonHasTheLargerRange) {
    s.Speed = 1.5;
    s.Speed2 = 0.5;
    s.SecondMass = 400;
    s.DriveForce = 200;
    s.CaseId = "20";
    const qel::LimitPair full = qel::limitsMass(s, 1);
    s.CaseId = "21";
    const qel::LimitPair halved = qel::limitsMass(s, 1);
    EXPECT_GT(halved.upper, full.upper);
}

// --- rows and faults ---

TEST_F(Limits, RowsThatDoNotExistAreRefused) {
    for (int row : {0, -1, 2, 20, 21, 1000}) {
        EXPECT_THROW(qel::limitsMass(s, row), std::out_of_range) << row;
        EXPECT_THROW(qel::limitsValue(s, row), std::out_of_range) << row;
        EXPECT_THROW(qel::limitsCycles(s, row), std::out_of_range) << row;
        EXPECT_THROW(qel::limitsForce(s, row), std::out_of_range) << row;
        EXPECT_THROW(qel::limitsTorque(s, row), std::out_of_range) << row;
        EXPECT_EQ(2, s.CandidateIndex);
    }
    CalcState fresh; // before any calculation
    EXPECT_THROW(qel::limitsMass(fresh, 1), std::out_of_range);
}

TEST_F(Limits, FaultInsideTheSearchRestoresTheInput) {
    cand().CandStroke = 0; // the tail divides by the stroke
    EXPECT_THROW(qel::limitsValue(s, 1), qel::FloatingPointFault);
    EXPECT_EQ(1, s.Speed);
    s.CaseId = "2";
    s.DriveForce = 300;
    EXPECT_THROW(qel::limitsForce(s, 1), qel::FloatingPointFault);
    EXPECT_EQ(300, s.DriveForce);
}

} // namespace
