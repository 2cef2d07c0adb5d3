// SPDX-License-Identifier: MIT
// The stop model against stops worked out by hand: a constant force, a driven load on a shock
// absorber, a falling load, a profile-damper curve, a soft-contact absorber and a strongly driven
// load; then the rows of a calculation state and the rows that have no stop.
#include "StopCurves.hpp"
#include "Talix.hpp"
#include "cases.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using qel::ForceCurve;
using qel::StopCharacteristic;
using qel::StopCurves;
using qel::StopLoad;

double area(const StopCurves& c) {
    double e = 0;
    for (size_t i = 1; i < c.s.size(); ++i)
        e += (c.F[i] + c.F[i - 1]) * (c.s[i] - c.s[i - 1]) / 2;
    return e;
}

// What every stop must show: equal arrays from the impact to the rest, time and stroke never
// going back, the energy below F(s), and speed and deceleration that agree with each other.
void expectSound(const StopCurves& c, const StopLoad& load, int points) {
    ASSERT_EQ(static_cast<size_t>(points), c.s.size());
    for (const auto* column : {&c.F, &c.t, &c.v, &c.a})
        ASSERT_EQ(c.s.size(), column->size());
    EXPECT_EQ(0, c.s.front());
    EXPECT_EQ(0, c.t.front());
    EXPECT_DOUBLE_EQ(load.impactSpeed, c.v.front());
    EXPECT_EQ(0, c.v.back());
    EXPECT_DOUBLE_EQ(c.stopDistance, c.s.back());
    EXPECT_DOUBLE_EQ(c.stopTime, c.t.back());
    for (size_t i = 1; i < c.s.size(); ++i) {
        EXPECT_GE(c.s[i], c.s[i - 1]);
        EXPECT_GE(c.t[i], c.t[i - 1]);
    }
    for (size_t i = 0; i < c.s.size(); ++i) {
        const double kinetic = 0.5 * c.mass * c.v[i] * c.v[i];
        // Work balance at every point: what came in, plus the drive, less what was absorbed.
        double absorbed = 0;
        for (size_t j = 1; j <= i; ++j)
            absorbed += (c.F[j] + c.F[j - 1]) * (c.s[j] - c.s[j - 1]) / 2;
        EXPECT_NEAR(load.kineticEnergy + load.driveForce * c.s[i] - absorbed, kinetic,
                    2e-3 * load.kineticEnergy);
        EXPECT_NEAR((c.F[i] - load.driveForce) / c.mass, c.a[i], 1e-9 * std::fabs(c.a[i]) + 1e-12);
    }
    EXPECT_NEAR(*std::max_element(c.F.begin(), c.F.end()), c.peakForce, 1e-9 * c.peakForce);
    // The samples hold every corner of the characteristic: their area is the whole energy.
    EXPECT_NEAR(c.energy, area(c), 1e-9 * c.energy);
}

// A constant 1000 N stops 10 kg arriving at 2 m/s: 20 J over 20 mm, 100 m/s^2, 20 ms, and
// v(s) = sqrt(4 - 200 s), t = (2 - v) / 100 at every point.
TEST(StopCurves, ConstantForceStop) {
    const StopLoad load{20, 0, 2};
    const StopCurves c =
        qel::simulateStop(load, ForceCurve{{0, 0.05}, {1000, 1000}}, 40, StopCharacteristic::MeasuredCurve);
    expectSound(c, load, 40);
    EXPECT_DOUBLE_EQ(10, c.mass);
    EXPECT_NEAR(0.02, c.stopDistance, 1e-12);
    EXPECT_NEAR(0.02, c.stopTime, 1e-9);
    EXPECT_NEAR(20, c.energy, 1e-9);
    EXPECT_DOUBLE_EQ(100, c.peakDeceleration);
    for (size_t i = 0; i < c.s.size(); ++i) {
        EXPECT_NEAR(std::sqrt(std::max(0.0, 4 - 200 * c.s[i])), c.v[i], 1e-9);
        EXPECT_NEAR((2 - c.v[i]) / 100, c.t[i], 1e-6);
        EXPECT_DOUBLE_EQ(100, c.a[i]);
    }
}

// 100 kg at 1 m/s driven by 400 N into a 50 mm absorber with k = 1.5: W1 50 J, W2 20 J, W3 70 J.
// The force falls from 1.5 * 70 / 0.05 = 2100 N to 2 * 1400 - 2100 = 700 N; the net braking
// force from 1700 N to 300 N, so v^2 = 1 - 34 s + 280 s^2 = 280 (0.05 - s)(1/14 - s) and
// t = 2 / sqrt(280) * ln((sqrt(0.05) + sqrt(1/14)) / sqrt(1/14 - 0.05)) = 0.14462 s.
TEST(StopCurves, DrivenStopOnAShockAbsorber) {
    const StopLoad load{50, 400, 1};
    const ForceCurve f =
        qel::hydraulicCharacteristic(StopCharacteristic::LinearDeceleration, 70, load, 0.05, 1.5);
    ASSERT_EQ(2u, f.s.size());
    EXPECT_DOUBLE_EQ(2100, f.F[0]);
    EXPECT_NEAR(700, f.F[1], 1e-9);
    const StopCurves c = qel::simulateStop(load, f, 60, StopCharacteristic::LinearDeceleration);
    expectSound(c, load, 60);
    EXPECT_NEAR(70, c.energy, 1e-9);
    EXPECT_NEAR(0.05, c.stopDistance, 1e-9);
    EXPECT_DOUBLE_EQ(2100, c.peakForce);
    EXPECT_DOUBLE_EQ(17, c.peakDeceleration);
    const double r1 = 0.05, r2 = 1.0 / 14;
    const double t = 2 / std::sqrt(280.0) *
                     std::log((std::sqrt(r1) + std::sqrt(r2)) / std::sqrt(r2 - r1));
    EXPECT_NEAR(0.14462, t, 1e-5);
    EXPECT_NEAR(t, c.stopTime, 1e-4 * t);
    for (size_t i = 0; i < c.s.size(); ++i)
        EXPECT_NEAR(std::sqrt(std::max(0.0, 1 - 34 * c.s[i] + 280 * c.s[i] * c.s[i])), c.v[i], 1e-9);
}

// 10 kg falls 0.5 m onto a 50 mm absorber (the engine's case 6): vD = sqrt(9.81), W1 49.05 J,
// W2 = m g s = 4.905 J, W3 53.955 J. With k = 1.5 the force falls from 1618.65 N to 539.55 N;
// the payload's peak deceleration is (1618.65 - 98.1) / 10 = 152.055 m/s^2.
TEST(StopCurves, FallingLoad) {
    const double vD = std::sqrt(9.81);
    const StopLoad load{49.05, 98.1, vD};
    const ForceCurve f = qel::hydraulicCharacteristic(StopCharacteristic::LinearDeceleration,
                                                      53.955, load, 0.05, 1.5);
    const StopCurves c = qel::simulateStop(load, f, 25, StopCharacteristic::LinearDeceleration);
    expectSound(c, load, 25);
    EXPECT_NEAR(53.955, c.energy, 1e-9);
    EXPECT_NEAR(10, c.mass, 1e-12);
    EXPECT_NEAR(1618.65, c.peakForce, 1e-9);
    EXPECT_NEAR(539.55, c.F.back(), 1e-9);
    EXPECT_NEAR(152.055, c.peakDeceleration, 1e-9);
    // Without weight and drive the time of a linearly falling force lies between the constant
    // deceleration's 2 s / vD and the table's 2.6 s / vD.
    EXPECT_GT(c.stopTime, 2 * 0.05 / vD);
    EXPECT_LT(c.stopTime, 2.6 * 0.05 / vD);
}

// A profile-damper curve 0 N at 0, 2000 N at 10 mm, 6000 N at 20 mm takes 20 J (10 kg at
// 2 m/s): 10 J on the first 10 mm, then 2000 d + 200000 d^2 = 10 gives d = 3.66025 mm, so the
// damper rests at 13.66025 mm with 2000 + 400000 d = 3464.10 N.
TEST(StopCurves, ProfileDamperCurve) {
    const StopLoad load{20, 0, 2};
    const ForceCurve f{{0, 0.010, 0.020}, {0, 2000, 6000}};
    const StopCurves c = qel::simulateStop(load, f, 30, StopCharacteristic::MeasuredCurve);
    expectSound(c, load, 30);
    const double d = (-0.01 + std::sqrt(1e-4 + 2e-4)) / 2;
    EXPECT_NEAR(0.01 + d, c.stopDistance, 1e-12);
    EXPECT_NEAR(2000 + 400000 * d, c.peakForce, 1e-6);
    EXPECT_NEAR(20, c.energy, 1e-9);
    // The corner at 10 mm is one of the points.
    EXPECT_NE(c.s.end(), std::find(c.s.begin(), c.s.end(), 0.010));
}

// A curve too weak for the load: it leaves the damper with speed at its last point.
TEST(StopCurves, CurveTooWeakLeavesSpeedAtItsEnd) {
    const StopLoad load{20, 0, 2};
    const StopCurves c = qel::simulateStop(load, ForceCurve{{0, 0.01}, {0, 1000}}, 20,
                                           StopCharacteristic::MeasuredCurve);
    EXPECT_DOUBLE_EQ(0.01, c.stopDistance);
    EXPECT_NEAR(std::sqrt(2 * 15 / 10.0), c.endSpeed, 1e-9); // 5 J of 20 J absorbed
    EXPECT_DOUBLE_EQ(c.endSpeed, c.v.back());
}

// Soft contact: 0 at the contact, the support force at a quarter of the stroke, W3 in all.
TEST(StopCurves, SoftContactBuildsItsForce) {
    const StopLoad load{50, 0, 1};
    const ForceCurve f =
        qel::hydraulicCharacteristic(StopCharacteristic::SoftContact, 50, load, 0.05, 1.5);
    ASSERT_EQ(3u, f.s.size());
    EXPECT_EQ(0, f.F[0]);
    EXPECT_DOUBLE_EQ(0.0125, f.s[1]);
    EXPECT_DOUBLE_EQ(1500, f.F[1]);
    EXPECT_NEAR(2000.0 / 3, f.F[2], 1e-9); // (2 * 1000 - 1500) / 0.75
    const StopCurves c = qel::simulateStop(load, f, 20, StopCharacteristic::SoftContact);
    expectSound(c, load, 20);
    EXPECT_NEAR(50, c.energy, 1e-9);
    EXPECT_DOUBLE_EQ(1500, c.peakForce);
    EXPECT_NE(c.s.end(), std::find(c.s.begin(), c.s.end(), 0.0125));
}

// A load pushed by four times its kinetic energy cannot start at k W3 / s and still slow down to
// the end: the force ends a quarter of the mean braking force above the drive and peaks lower.
// W1 10 J, drive 800 N over 50 mm (W2 40 J, W3 50 J): end 800 + 0.25 * 200 = 850 N, peak
// 2 * 1000 - 850 = 1150 N (below 1.5 * 1000).
TEST(StopCurves, StronglyDrivenLoadPeaksBelowTheSupportForce) {
    const StopLoad load{10, 800, 0.5};
    const ForceCurve f =
        qel::hydraulicCharacteristic(StopCharacteristic::LinearDeceleration, 50, load, 0.05, 1.5);
    EXPECT_NEAR(1150, f.F[0], 1e-9);
    EXPECT_NEAR(850, f.F[1], 1e-9);
    const StopCurves c = qel::simulateStop(load, f, 50, StopCharacteristic::LinearDeceleration);
    expectSound(c, load, 50);
    EXPECT_NEAR(50, c.energy, 1e-9);
    EXPECT_LT(c.peakForce, 1500);
    for (double a : c.a)
        EXPECT_GT(a, 0); // slows all the way
}

TEST(StopCurves, FiguresThatGiveNoStopAreRefused) {
    const ForceCurve good{{0, 0.05}, {1000, 1000}};
    const auto lin = StopCharacteristic::LinearDeceleration;
    EXPECT_THROW(qel::simulateStop(StopLoad{20, 0, 0}, good, 20, lin), qel::StopModelError);
    EXPECT_THROW(qel::simulateStop(StopLoad{0, 0, 2}, good, 20, lin), qel::StopModelError);
    EXPECT_THROW(qel::simulateStop(StopLoad{20, NAN, 2}, good, 20, lin), qel::StopModelError);
    EXPECT_THROW(qel::simulateStop(StopLoad{20, 0, 2}, ForceCurve{}, 20, lin), qel::StopModelError);
    EXPECT_THROW(qel::simulateStop(StopLoad{20, 0, 2}, ForceCurve{{0, 0.05, 0.04}, {1, 2, 3}},
                                   20, lin),
                 qel::StopModelError);
    EXPECT_THROW(qel::simulateStop(StopLoad{20, 0, 2}, ForceCurve{{0, 0.05}, {1}}, 20, lin),
                 qel::StopModelError);
    EXPECT_THROW(qel::hydraulicCharacteristic(lin, 50, StopLoad{50, 0, 1}, 0, 1.5),
                 qel::StopModelError);
    EXPECT_THROW(qel::hydraulicCharacteristic(lin, -1, StopLoad{50, 0, 1}, 0.05, 1.5),
                 qel::StopModelError);
}

// ---------------------------------------------------------------------------------------------
// Rows of a calculation state

qel::CalcState stateWithRow(int category) {
    qel::CalcState s;
    qel::resetCandidates(s);
    s.Category = category;
    s.CandidateRows = 1;
    s.AbsorberCount = 2;
    qel::Candidate& c = s.slot(1);
    c.CandArticle = "KV3350-1";
    c.CandStroke = 50;
    c.CandW1 = 50;
    c.CandW2 = 20;
    c.CandW3 = 70;
    c.CandImpactSpeed = 1;
    c.CandSupportForce = 2 * 1.5 * 70 / 0.05; // two absorbers
    return s;
}

TEST(StopCurves, RowOfAShockAbsorberPeaksAtItsSupportForcePerAbsorber) {
    const qel::CalcState s = stateWithRow(0);
    const StopCurves c = qel::candidateStop(s, 1, 40);
    EXPECT_EQ(StopCharacteristic::LinearDeceleration, c.characteristic);
    EXPECT_NEAR(70, c.energy, 1e-9);
    EXPECT_DOUBLE_EQ(2100, c.peakForce);
    EXPECT_DOUBLE_EQ(400, c.driveForce);
    EXPECT_DOUBLE_EQ(100, c.mass);
    EXPECT_EQ(StopCharacteristic::SoftContact, qel::candidateStop(stateWithRow(1), 1, 40).characteristic);
}

TEST(StopCurves, RowOfAProfileDamperFollowsItsCurve) {
    qel::CalcState s = stateWithRow(3);
    qel::Candidate& c = s.slot(1);
    c.CandArticle = "GR40-20";
    c.CandW1 = 20;
    c.CandW2 = 0;
    c.CandW3 = 20;
    c.CandImpactSpeed = 2;
    c.CandDeceleration = 13.66; // the used stroke, mm
    auto curve = std::make_shared<qel::TalixCurve>();
    curve->s = {0, 10, 20};
    curve->v = {0, 2000, 6000};
    c.CandForceCurve = curve;
    const StopCurves stop = qel::candidateStop(s, 1, 30);
    EXPECT_EQ(StopCharacteristic::MeasuredCurve, stop.characteristic);
    EXPECT_NEAR(0.0136603, stop.stopDistance, 1e-7);
    EXPECT_NEAR(20, stop.energy, 1e-9);
}

TEST(StopCurves, RowsWithoutAStopSayWhy) {
    struct Case {
        const char* name;
        int category;
        int row;
        const char* says;
    };
    const Case cases[] = {
        {"row 0", 0, 0, "not a product of the last calculation"},
        {"beyond the rows", 0, 2, "not a product of the last calculation"},
        {"compensating element", 4, 1, "springs"},
        {"rail brake", 5, 1, "holding force"},
        {"damping plate", 20, 1, "damping plates"},
        {"profile damper without curve", 3, 1, "no force curve"},
        {"no calculation yet", -1, 1, "no stop model"},
    };
    for (const Case& k : cases) {
        const qel::CalcState s = stateWithRow(k.category);
        const std::string why = qel::stopModelProblem(s, k.row);
        EXPECT_NE(std::string::npos, why.find(k.says)) << k.name << ": " << why;
        EXPECT_THROW(qel::candidateStop(s, k.row, 20), qel::StopModelError) << k.name;
    }
    qel::CalcState noEnergy = stateWithRow(0);
    noEnergy.slot(1).CandW2 = 70; // all of W3 from the drive: nothing moves at impact
    EXPECT_NE(std::string::npos, qel::stopModelProblem(noEnergy, 1).find("kinetic energy"));
}

} // namespace
