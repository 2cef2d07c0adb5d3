// SPDX-License-Identifier: MIT
#include "cases.hpp"

#include "fpguard.hpp"
#include "textrules.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace qel {
namespace {

struct CaseName {
    std::string_view id;
    CaseKind kind;
};

// Each id is compared with the whole identifier, so "6.1" and "6.1a" stay distinct cases. An id
// missing from this table makes caseKind return Unknown, which makes takeOverCaseInputs return
// false and runCaseFormulas leave W1 to W3 unchanged.
constexpr CaseName kCaseNames[] = {
    {"1", CaseKind::C1},       {"2", CaseKind::C2},       {"2.1", CaseKind::C2_1},
    {"2.2", CaseKind::C2_2},   {"3", CaseKind::C3},       {"4", CaseKind::C4},
    {"5", CaseKind::C5},       {"6", CaseKind::C6},       {"6.1", CaseKind::C6_1},
    {"6.1a", CaseKind::C6_1a}, {"6.1b", CaseKind::C6_1b}, {"6.2", CaseKind::C6_2},
    {"6.2a", CaseKind::C6_2a}, {"7", CaseKind::C7},       {"8", CaseKind::C8},
    {"9", CaseKind::C9},       {"10", CaseKind::C10},     {"11", CaseKind::C11},
    {"12", CaseKind::C12},     {"13", CaseKind::C13},     {"14", CaseKind::C14},
    {"15", CaseKind::C15},     {"16", CaseKind::C16},     {"17", CaseKind::C17},
    {"18", CaseKind::C18},     {"18.1", CaseKind::C18_1}, {"19", CaseKind::C19},
    {"20", CaseKind::C20},     {"21", CaseKind::C21},     {"22", CaseKind::C22},
};

// The degree helpers convert with the truncated kPi of the header, so angles are turned into
// radians with the same constant as every other formula here.
inline double sqr(double x) { return x * x; }
inline double sinDeg(double a) { return std::sin(a * kPi / 180); }
inline double cosDeg(double a) { return std::cos(a * kPi / 180); }

// Swivel angle swept over the stroke: arctan(s/R) in degrees.
inline double swing(const CalcState& s) { return std::atan(s.Stroke / s.MountRadius) * 180 / kPi; }

// Cases whose mass follows MassPass; the others always take Mass1.
bool massFollowsPass(CaseKind k) {
    // This is the same set of cases for which takeOverCaseInputs copies Mass2 into SecondMass. For
    // those cases Mass1 and Mass2 are two different bodies, so the pass number must not swap them.
    switch (k) {
    case CaseKind::C12: case CaseKind::C13: case CaseKind::C14: case CaseKind::C15:
    case CaseKind::C16: case CaseKind::C17: case CaseKind::C18_1: case CaseKind::C20:
    case CaseKind::C21:
        return false;
    default:
        return true;
    }
}

// The listed cases are exactly the ones that have a branch in step 1 of brakeSteps. Any other case
// would reach its default and return without changing anything.
bool hasBrakeSteps(CaseKind k) {
    switch (k) {
    case CaseKind::C1: case CaseKind::C2: case CaseKind::C2_1: case CaseKind::C2_2:
    case CaseKind::C3: case CaseKind::C6: case CaseKind::C6_1: case CaseKind::C6_1a:
    case CaseKind::C6_1b: case CaseKind::C10:
        return true;
    default:
        return false;
    }
}

// Brake candidates (categories 5 and 6): W1 becomes the speed when the brake engages, W3 the
// deceleration and W2 the distance covered before the brake engages.
void brakeSteps(CalcState& s, CaseKind k, Candidate& cand) {
    // ImpactSpeed and W2 are read as runCaseFormulas left them, so this must run after the case
    // switch there.
    const double vD = s.ImpactSpeed;
    const double t = s.ReactionTime;
    const double F = s.DriveForce;
    const double n = s.AbsorberCount;
    const double sinA = sinDeg(s.Angle);
    // This is a reference, so step 2 writes the substitute mass 1 back into the state.
    double& m = s.Mass;

    // Step 1: speed at the moment the brake engages. The cases with a drive force divide by m
    // before the test of step 2.
    switch (k) {
    case CaseKind::C1: case CaseKind::C2: case CaseKind::C3: case CaseKind::C10:
        s.W1 = vD; break;
    // For example, vD = 1, F = 1000, m = 100 and t = 0.1 give W1 = 1 + (10 − 9.81)·0.1 = 1.019.
    case CaseKind::C2_1: s.W1 = vD + (F / m - kG) * t; break;
    case CaseKind::C2_2: s.W1 = vD + (F / m + kG) * t; break;
    case CaseKind::C6: s.W1 = vD + kG * t; break;
    case CaseKind::C6_1: s.W1 = vD + sinA * kG * t; break;
    case CaseKind::C6_1a: s.W1 = vD + (F / m - sinA * kG) * t; break;
    case CaseKind::C6_1b: s.W1 = vD + (F / m + sinA * kG) * t; break;
    // A case without a brake formula keeps W1, W2 and W3 from the case formulas.
    default: return;
    }

    // Step 2.
    if (m == 0) {
        // With zero mass, the division of step 3 is skipped: the state gets Mass 1 and W3 1, and
        // W2 keeps the drive energy.
        m = 1;
        s.W3 = 1;
        return;
    }

    // Step 3: deceleration, with W2 still the drive energy of the table row.
    const double S = cand.CandStroke; // braking force for these categories
    // S is the candidate's stroke field read as a braking force. For example, S = 5000, W2 = 100,
    // n = 2 and m = 1000 give W3 = 4900·2/1000 = 9.8.
    if (k == CaseKind::C3)
        s.W3 = sqr(s.W1) / (m * sqr(s.W1) + 2 * s.ExtraEnergy) * (S - s.W2) * n;
    else
        s.W3 = (S - s.W2) * n / m;

    // W2 is overwritten only after W3 has been computed from it. The distance is vD·t + ½·a·t²
    // with the same acceleration as step 1; for example, case 1 with vD = 1 and t = 0.1 gives W2 =
    // 0.1.
    switch (k) {
    case CaseKind::C1: case CaseKind::C2: case CaseKind::C3: case CaseKind::C10:
        s.W2 = vD * t; break;
    case CaseKind::C2_1: s.W2 = vD * t + (F / m - kG) * 0.5 * sqr(t); break;
    case CaseKind::C2_2: s.W2 = vD * t + (F / m + kG) * 0.5 * sqr(t); break;
    case CaseKind::C6: s.W2 = vD * t + kHalfG * sqr(t); break;
    case CaseKind::C6_1: s.W2 = vD * t + sinA * kHalfG * sqr(t); break;
    case CaseKind::C6_1a: s.W2 = vD * t + (F / m - sinA * kG) * 0.5 * sqr(t); break;
    case CaseKind::C6_1b: s.W2 = vD * t + (F / m + sinA * kG) * 0.5 * sqr(t); break;
    default: break;
    }
}

// Without a candidate the category is −1, so the general outputs are computed.
void commonTail(CalcState& s, Candidate* cand) {
    const int category = cand ? cand->CandCategory : -1;
    // Category 6 also takes this path, even after brakeSteps. For example, W3 = 50, ImpactSpeed 1
    // and Stroke 0.05 give EffectiveMass 100, Force11 1100 and Force15 1500; a zero ImpactSpeed or
    // Stroke gives an infinity, which calculateCase reports.
    if (category != 5) {
        s.W4 = s.W3 * s.CyclesPerHour;
        s.EffectiveMass = s.W3 * 2 / s.ImpactSpeed / s.ImpactSpeed;
        s.Force11 = s.W3 * 1.1 / s.Stroke;
        s.Force15 = s.W3 * 1.5 / s.Stroke;
        return;
    }
    // Rail brake: braking time, braking distance, stopping time and distance, total force.
    if (s.W3 > 0 && s.W1 >= 0) {
        cand->CandUtil = s.W1 / s.W3;
        s.W4 = 0.5 * sqr(s.W1) / s.W3;
        s.EffectiveMass = cand->CandUtil + s.ReactionTime;
        s.SupportForce = s.W4 + s.W2;
        s.DecelTime = s.AbsorberCount * cand->CandStroke;
    }
}

} // namespace

// The search is linear over the table and needs an exact match: no trimming, no case folding.
CaseKind caseKind(std::string_view caseId) {
    for (const auto& c : kCaseNames)
        if (c.id == caseId)
            return c.kind;
    return CaseKind::Unknown;
}

// Each count is one more than the highest index that takeOverCaseInputs reads for that case. For
// example, case 3 reads slots 0 to 4 and so needs 5.
int caseInputSlots(CaseKind kind) {
    switch (kind) {
    case CaseKind::Unknown: return 0;
    case CaseKind::C1: case CaseKind::C10: case CaseKind::C4: case CaseKind::C14:
    case CaseKind::C15:
        return 2;
    case CaseKind::C2: case CaseKind::C2_1: case CaseKind::C2_2: case CaseKind::C6:
    case CaseKind::C6_2: case CaseKind::C6_2a: case CaseKind::C13: case CaseKind::C16:
    case CaseKind::C17: case CaseKind::C18: case CaseKind::C18_1: case CaseKind::C19:
    case CaseKind::C22:
        return 3;
    case CaseKind::C5: case CaseKind::C7: case CaseKind::C8: case CaseKind::C6_1:
    case CaseKind::C6_1a: case CaseKind::C6_1b: case CaseKind::C11: case CaseKind::C20:
    case CaseKind::C21:
        return 4;
    case CaseKind::C3: case CaseKind::C9: case CaseKind::C12:
        return 5;
    }
    // Every enumerator returns inside the switch, so this line is reached only by a value outside
    // the enumeration.
    return 0;
}

bool takeOverCaseInputs(CalcState& s, const double* values, int count, int angularOption) {
    const CaseKind kind = caseKind(s.CaseId);
    if (kind == CaseKind::Unknown)
        return false;
    // Zeroing happens before the size check, so a call that throws has still cleared ExtraEnergy.
    // Cases that do not read Wz compute with 0.
    s.ExtraEnergy = 0;

    // Any angularOption other than 1 counts as linear input.
    const int j = angularOption == 1 ? 1 : 0;
    const bool angularCase = kind == CaseKind::C5 || kind == CaseKind::C7 ||
                             kind == CaseKind::C8 || kind == CaseKind::C9;
    // The slot that holds L is read only without angular input.
    int needed = caseInputSlots(kind);
    // For example, case 9 with angular input needs 4 values instead of 5, and SpeedRadius becomes
    // 0.
    if (angularCase && j == 1)
        --needed;
    // No case field other than ExtraEnergy is written before this check. A negative count is
    // reported as 0 values given.
    if (needed > count || (needed > 0 && values == nullptr))
        throw std::out_of_range("case " + s.CaseId + " needs " + std::to_string(needed) +
                                " input values, " + std::to_string(count < 0 ? 0 : count) +
                                " given");
    // The lambda does no bounds check; the test above guarantees each index read is below count.
    const auto v = [values](int i) { return values[i]; };

    switch (kind) {
    case CaseKind::C1: case CaseKind::C10:
        s.Speed = v(0); s.ReactionTime = v(1); break;
    case CaseKind::C2: case CaseKind::C2_1: case CaseKind::C2_2:
        s.Speed = v(0); s.DriveForce = v(1); s.ReactionTime = v(2); break;
    case CaseKind::C3:
        s.Speed = v(0); s.StallFactor = v(1); s.MotorPower = v(2); s.ExtraEnergy = v(3);
        s.ReactionTime = v(4); break;
    case CaseKind::C4:
        s.Speed = v(0); s.Friction = v(1); break;
    case CaseKind::C5: case CaseKind::C7: case CaseKind::C8:
        s.Speed = v(0); s.DriveTorque = v(1); s.MountRadius = v(2);
        // With angular input the formulas use v·R and never divide by L, so the 0 stored here is
        // never a divisor.
        s.SpeedRadius = j == 1 ? 0 : v(3);
        break;
    case CaseKind::C6:
        s.Height = v(0); s.Speed = v(1); s.ReactionTime = v(2); break;
    case CaseKind::C6_1:
        s.Speed = v(0); s.Height = v(1); s.Angle = v(2); s.ReactionTime = v(3); break;
    case CaseKind::C6_1a: case CaseKind::C6_1b:
        s.Speed = v(0); s.Angle = v(1); s.DriveForce = v(2); s.ReactionTime = v(3); break;
    case CaseKind::C6_2: case CaseKind::C6_2a:
        s.Height = v(0); s.MountRadius = v(1); s.SpeedRadius = v(2); break;
    case CaseKind::C9:
        s.Speed = v(0); s.DriveForce = v(1); s.ForceRadius = v(2); s.MountRadius = v(3);
        s.SpeedRadius = j == 1 ? 0 : v(4);
        break;
    case CaseKind::C11:
        s.Speed = v(0); s.Height = v(1); s.Friction = v(2); s.Angle = v(3); break;
    case CaseKind::C12:
        s.Speed = v(0); s.Height = v(1); s.ForceRadius = v(2); s.OuterRadius = v(3);
        s.Angle = v(4); break;
    case CaseKind::C13: case CaseKind::C16: case CaseKind::C17:
        s.Speed = v(0); s.Height = v(1); s.Angle = v(2); break;
    case CaseKind::C14: case CaseKind::C15:
        s.Speed = v(0); s.Height = v(1); break;
    case CaseKind::C18:
        s.Speed = v(0); s.ExtraEnergy = v(1); s.SecondForce = v(2); break;
    case CaseKind::C18_1:
        s.Speed = v(0); s.MountRadius = v(1); s.SpeedRadius = v(2); break;
    case CaseKind::C19: case CaseKind::C22:
        s.Speed = v(0); s.DriveForce = v(1); s.ExtraEnergy = v(2); break;
    case CaseKind::C20: case CaseKind::C21:
        s.Speed = v(0); s.DriveForce = v(1); s.Speed2 = v(2); s.ExtraEnergy = v(3); break;
    case CaseKind::Unknown:
        break;
    }
    // AngularInput is written only for the four angular cases. Other cases keep the earlier value,
    // but none of their formulas reads it.
    if (angularCase)
        s.AngularInput = j;
    // Only the two-mass cases copy Mass2 here, which matches massFollowsPass; SecondMass is left
    // as it was for the other cases.
    switch (kind) {
    case CaseKind::C12: case CaseKind::C13: case CaseKind::C14: case CaseKind::C15:
    case CaseKind::C16: case CaseKind::C17: case CaseKind::C18_1: case CaseKind::C20:
    case CaseKind::C21:
        s.SecondMass = s.Mass2;
        break;
    default:
        break;
    }
    return true;
}

void runCaseFormulas(CalcState& s) {
    const CaseKind kind = caseKind(s.CaseId);
    // A CandidateIndex outside the table (the given-stroke row of a fresh library) means no
    // candidate: no category, no brake steps.
    Candidate* cand = s.slotOrNull(s.CandidateIndex);

    // For an unknown case, and for a MassPass other than 1 or 2, Mass is left unchanged.
    if (kind != CaseKind::Unknown) {
        if (massFollowsPass(kind)) {
            if (s.MassPass == 1)
                s.Mass = s.Mass1;
            else if (s.MassPass == 2)
                s.Mass = s.Mass2;
        } else {
            s.Mass = s.Mass1;
        }
    }

    // The locals are read after the mass choice, so m is the mass of this pass.
    const double m = s.Mass;
    const double m2 = s.SecondMass;
    const double v = s.Speed;
    const double u = s.Speed2;
    const double n = s.AbsorberCount;
    const double F = s.DriveForce;
    const double sStroke = s.Stroke;
    const double h = s.Height;
    const double R = s.MountRadius;
    const double L = s.SpeedRadius;
    const double Wz = s.ExtraEnergy;
    const bool j = s.AngularInput == 1;

    // Every case divides by the absorber count n, so W1 to W3 are per absorber. W3 is the sum of
    // W1, W2 and, where present, Wz/n. A zero n gives infinities, which calculateCase turns into
    // an error.
    switch (kind) {
    case CaseKind::Unknown:
        break;
    case CaseKind::C1:
        s.W2 = 0;
        // For example, m = 100, v = 2 and n = 2 give W1 = 100·4/2/2 = 100 and W3 = 100.
        s.W1 = m * sqr(v) / 2 / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = v;
        s.SwingAngle = 0;
        break;
    case CaseKind::C2:
        s.W1 = m * sqr(v) / 2 / n;
        s.W2 = F * sStroke / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = v;
        s.SwingAngle = 0;
        break;
    case CaseKind::C2_1:
        s.W1 = m * sqr(v) / 2 / n;
        s.W2 = (F - m * kG) * sStroke / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = v;
        s.SwingAngle = 0;
        break;
    case CaseKind::C2_2:
        s.W1 = m * sqr(v) / 2 / n;
        s.W2 = (F + m * kG) * sStroke / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = v;
        s.SwingAngle = 0;
        break;
    case CaseKind::C3:
        s.W1 = m * sqr(v) / 2 / n;
        // For example, 1.5 kW, stall factor 2.5, stroke 0.05, v = 1.5 and n = 1 give W2 =
        // 1500·2.5·0.05/1.5 = 125.
        s.W2 = s.MotorPower * 1000 * s.StallFactor * sStroke / v / n;
        s.W3 = s.W1 + s.W2 + Wz / n;
        s.ImpactSpeed = v;
        s.SwingAngle = 0;
        break;
    case CaseKind::C4:
        s.W1 = m * sqr(v) / 2 / n;
        s.W2 = m * s.Friction * kG * sStroke / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = v;
        s.SwingAngle = 0;
        break;
    case CaseKind::C5:
        s.W1 = m * sqr(v) / 2 / n;
        s.W2 = s.DriveTorque * sStroke / R / n;
        s.W3 = s.W1 + s.W2;
        // With angular input v is multiplied by R; otherwise the speed at radius L is scaled to
        // the mount radius as v·R/L.
        s.ImpactSpeed = j ? v * R : v * R / L;
        // swing reads Stroke and MountRadius from the state. For example, 0.05 and 0.5 give
        // atan(0.1), about 5.71 degrees.
        s.SwingAngle = swing(s);
        break;
    case CaseKind::C6:
        s.W1 = m * (0.5 * sqr(v) + kG * h) / n;
        s.W2 = m * kG * sStroke / n;
        s.W3 = s.W1 + s.W2;
        // For example, v = 1 and h = 0.5 give sqrt(1 + 9.81), about 3.29.
        s.ImpactSpeed = std::sqrt(sqr(v) + kTwoG * h);
        s.SwingAngle = 0;
        break;
    case CaseKind::C6_1:
        s.W1 = m * (0.5 * sqr(v) + kG * h) / n;
        s.W2 = m * kG * sStroke * sinDeg(s.Angle) / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = std::sqrt(sqr(v) + kTwoG * h);
        s.SwingAngle = 0;
        break;
    case CaseKind::C6_1a:
        s.W1 = m * 0.5 * sqr(v) / n;
        s.W2 = F * sStroke / n - m * kG * sStroke * sinDeg(s.Angle) / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = v;
        s.SwingAngle = 0;
        break;
    case CaseKind::C6_1b:
        s.W1 = m * 0.5 * sqr(v) / n;
        s.W2 = F * sStroke / n + m * kG * sStroke * sinDeg(s.Angle) / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = v;
        s.SwingAngle = 0;
        break;
    case CaseKind::C6_2:
        s.W1 = m * kG * h / n;
        s.W2 = 0;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = std::sqrt(kTwoG * h) * R / L;
        s.SwingAngle = swing(s);
        break;
    case CaseKind::C6_2a:
        s.W1 = m * kG * h / n;
        s.W2 = m * kG * L / R * sStroke / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = std::sqrt(kTwoG * h) * R / L;
        s.SwingAngle = swing(s);
        break;
    case CaseKind::C7:
        // With angular input the energy is m·v²/2; otherwise it is m·v²/4. C8 and C9 use m·v²/6
        // instead of the quarter.
        s.W1 = j ? m * sqr(v) / 2 / n : m * sqr(v) / 4 / n;
        s.W2 = s.DriveTorque * sStroke / R / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = j ? v * R : v * R / L;
        s.SwingAngle = swing(s);
        break;
    case CaseKind::C8:
        s.W1 = j ? m * sqr(v) / 2 / n : m * sqr(v) / 6 / n;
        s.W2 = s.DriveTorque * sStroke / R / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = j ? v * R : v * R / L;
        s.SwingAngle = swing(s);
        break;
    case CaseKind::C9:
        s.W1 = j ? m * sqr(v) / 2 / n : m * sqr(v) / 6 / n;
        s.W2 = F * s.ForceRadius * sStroke / R / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = j ? v * R : v * R / L;
        s.SwingAngle = swing(s);
        break;
    case CaseKind::C10:
        s.W1 = m * sqr(v) / 2 / n;
        s.W2 = m * kG * sStroke / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = v;
        s.SwingAngle = 0;
        break;
    case CaseKind::C11: {
        const double mu = s.Friction;
        const double sinA = sinDeg(s.Angle);
        const double cosA = cosDeg(s.Angle);
        // Dividing by sinA makes an angle of 0 a division by zero, which calculateCase reports.
        s.W1 = m * kG * h / n * (1 - mu / sinA * cosA) + m * 0.75 * sqr(v) / n;
        s.W2 = m * kG * sStroke / n * (sinA - mu * cosA);
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = std::sqrt(sqr(v) + 13.08 * h * (1 - mu / sinA * cosA));
        s.SwingAngle = 0;
        break;
    }
    case CaseKind::C12: {
        const double rF = s.ForceRadius;
        const double y = s.OuterRadius;
        const double inertia = 1.5 * m + m2 * (sqr(y) / 2 / sqr(rF) + 1);
        s.W1 = (m + m2) * kG * h / n + 0.5 * sqr(v) * inertia / n;
        s.W2 = (m + m2) * kG * sStroke * sinDeg(s.Angle) / n;
        s.W3 = s.W1 + s.W2;
        // The speed divides by the same inertia term that scales the kinetic part of W1.
        s.ImpactSpeed = std::sqrt(sqr(v) + (m + m2) * kTwoG * h / inertia);
        s.SwingAngle = 0;
        break;
    }
    case CaseKind::C13:
        s.W1 = (m + m2) * kG * h / n + (0.5 * m2 + 0.75 * m) * sqr(v) / n;
        s.W2 = (m + m2) * kG * sStroke * sinDeg(s.Angle) / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = std::sqrt(sqr(v) + (m + m2) * kTwoG * h / (m2 + 1.5 * m));
        s.SwingAngle = 0;
        break;
    case CaseKind::C14:
        // When m2 exceeds m, the potential term turns negative. In the speed below that can make
        // the radicand negative, which gives a NaN and raises the invalid flag.
        s.W1 = m * kG * h / n * (m - m2) / (m + m2) + m * 0.5 * sqr(v) / n;
        s.W2 = m * kG * sStroke / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = std::sqrt(sqr(v) + kTwoG * h * (m - m2) / (m + m2));
        s.SwingAngle = 0;
        break;
    case CaseKind::C15:
        s.W1 = kG * h / n * (m - m2) + (m + m2) * 0.5 * sqr(v) / n;
        s.W2 = (m - m2) * kG * sStroke / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = std::sqrt(sqr(v) + kTwoG * h * (m - m2) / (m + m2));
        s.SwingAngle = 0;
        break;
    case CaseKind::C16:
        // ImpactSpeed is computed first because W1 is built from it and not from v.
        s.ImpactSpeed =
            std::sqrt(sqr(v) + kTwoG * h * (m - m2 * sinDeg(s.Angle)) / (m + m2));
        s.W1 = m * sqr(s.ImpactSpeed) / 2 / n;
        s.W2 = m * kG * sStroke / n;
        s.W3 = s.W1 + s.W2;
        s.SwingAngle = 0;
        break;
    case CaseKind::C17: {
        const double sinA = sinDeg(s.Angle);
        s.W1 = (m2 * sinA - m) * kG * h / n + (m2 + m) * 0.5 * sqr(v) / n;
        s.W2 = (m2 * sinA - m) * kG * sStroke / n;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = std::sqrt(sqr(v) + kTwoG * h * (m2 * sinA - m) / (m2 + m));
        s.SwingAngle = 0;
        break;
    }
    case CaseKind::C18:
        s.W1 = m * sqr(v) / 2 / n;
        s.W2 = s.SecondForce * sStroke / n;
        s.W3 = s.W1 + s.W2 + Wz / n;
        s.ImpactSpeed = v;
        s.SwingAngle = 0;
        break;
    case CaseKind::C18_1:
        s.W1 = (m / 2 + m2 * (R - L) / R) * sqr(v) / 2 / n;
        s.W2 = 0;
        s.W3 = s.W1 + s.W2;
        s.ImpactSpeed = v;
        s.SwingAngle = 0;
        break;
    case CaseKind::C19:
        // Case 19 halves both the energy and the impact speed. runSupportForce doubles its
        // deceleration in return.
        s.W1 = m * sqr(v) / 2 / n / 2;
        s.W2 = F * sStroke / n;
        s.W3 = s.W1 + s.W2 + Wz / n;
        s.ImpactSpeed = v / 2;
        s.SwingAngle = 0;
        break;
    case CaseKind::C20:
        // The masses are combined as m·m2/(m+m2) at the closing speed v+u. For example, m = m2 =
        // 1000, v = u = 1 and n = 1 give W1 = 500·4·0.5 = 1000.
        s.W1 = m * m2 / (m + m2) * sqr(v + u) * 0.5 / n;
        s.W2 = F * sStroke / n;
        s.W3 = s.W1 + s.W2 + Wz / n;
        s.ImpactSpeed = v + u;
        s.SwingAngle = 0;
        break;
    case CaseKind::C21:
        s.W1 = m * m2 / (m + m2) * sqr(v + u) * 0.5 / n / 2;
        s.W2 = F * sStroke / n;
        s.W3 = s.W1 + s.W2 + Wz / n;
        s.ImpactSpeed = (v + u) / 2;
        s.SwingAngle = 0;
        break;
    case CaseKind::C22:
        s.W1 = m * sqr(v) / 2 / n;
        s.W2 = F * sStroke / n;
        s.W3 = s.W1 + s.W2 + Wz / n;
        s.ImpactSpeed = v;
        s.SwingAngle = 0;
        break;
    }

    // The brake steps need the ImpactSpeed and W2 set above, so they must follow the switch.
    if (cand && (cand->CandCategory == 5 || cand->CandCategory == 6) && hasBrakeSteps(kind))
        brakeSteps(s, kind, *cand);

    // The common tail runs for every case, including Unknown, and reads W3 and W1 as they stand.
    commonTail(s, cand);
}

// The order of the tests decides overlaps. "ZWF…" also begins with "ZW" but gets 1.1 first.
// "ZVZ45…" gets 1.5 before the generic "ZVZ" prefix would give 1.2, while "ZVZ20" gets 1.2. A
// designation shorter than three characters is compared whole, since substr then returns the
// entire view.
double supportForceFactor(std::string_view a) {
    const std::string_view p3 = a.substr(0, 3);
    if (p3 == "ZWF" || p3 == "ZWX" || (p3 == "ZVZ" && text::endsWith(a, "WZFxxxx")))
        return 1.1;
    for (std::string_view code : {"ZVZ33", "ZVZ45", "ZVZ64", "ZVZ300", "ZVZ650"})
        if (text::beginsWith(a, code))
            return 1.5;
    for (std::string_view code : {"VH", "JH", "ZW", "ZVZ", "JVH", "JJH", "JZVZ"})
        if (text::beginsWith(a, code))
            return 1.2;
    return 1.5;
}

// This reads W3 and ImpactSpeed from calculateCase, so it must run after it. For example, W3 =
// 100, k = 1.5, stroke 0.05, n = 2 and vD = 1 give a support force of 6000, DecelTime 0.13 and
// Deceleration 15.
void runSupportForce(CalcState& s) {
    const double k = supportForceFactor(s.CurArticle);
    const double sStroke = s.Stroke;
    const double vD = s.ImpactSpeed;
    s.SupportForce = s.W3 * k / sStroke * s.AbsorberCount;
    s.DecelTime = sStroke * 2.6 / vD;
    s.Deceleration = vD * (k / 2) * vD / sStroke;
    // The doubling restores the deceleration for the halved impact speed of case 19.
    if (caseKind(s.CaseId) == CaseKind::C19)
        s.Deceleration *= 2;
}

// The guard clears the flags before the formulas and restores the caller's flags when it is
// destroyed, also when check or requireFinite throws. A raised flag is reported first;
// requireFinite then catches non-finite results that raised no flag, such as an infinity carried
// in from the inputs.
void calculateCase(CalcState& s) {
    FpGuard guard;
    runCaseFormulas(s);
    FpGuard::check("the case formulas");
    requireFinite("the case formulas", {s.W1, s.W2, s.W3, s.W4, s.ImpactSpeed, s.EffectiveMass,
                                        s.SwingAngle, s.Force11, s.Force15, s.Mass});
}

// This is the same pattern for the support force, so calculateCase must have filled W3 and
// ImpactSpeed beforehand.
void calculateSupportForce(CalcState& s) {
    FpGuard guard;
    runSupportForce(s);
    FpGuard::check("the support force");
    requireFinite("the support force", {s.SupportForce, s.DecelTime, s.Deceleration});
}

} // namespace qel
