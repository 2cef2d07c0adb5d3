// SPDX-License-Identifier: MIT
#include "limits.hpp"

#include "cases.hpp"
#include "fpguard.hpp"
#include "rating.hpp"
#include "textrules.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace qel {
namespace {

// Puts a varied input back when a routine ends, however it ends.
class Restore {
public:
    explicit Restore(double& field) : m_field(field), m_value(field) {}
    ~Restore() { m_field = m_value; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;
    double value() const { return m_value; }

private:
    double& m_field;
    double m_value;
};

Candidate& currentSlot(CalcState& s) { return s.slot(s.CandidateIndex); }

// Common preamble, step 1: the permissible energy per hour for the slot's stored W4.
void chooseW4Limit(CalcState& s, const Candidate& c) {
    const double w4 = c.CandW4;
    if (w4 > c.CandW41 && w4 > c.CandW42)
        s.W4Limit = c.CandW43;
    if (w4 > c.CandW41 && w4 <= c.CandW42)
        s.W4Limit = c.CandW42;
    if (w4 <= c.CandW41)
        s.W4Limit = c.CandW41;
}

// Preamble of the iterative routines.
void iterativePreamble(CalcState& s, const Candidate& c) {
    chooseW4Limit(s, c);
    s.Stroke = c.CandStroke / 1000;
    s.LimW3 = s.isEmergencyStop() ? c.CandW31 * c.CandEmergencyFactor : c.CandW31;
}

// Energy per stroke and per hour below their limits (both strict).
bool energiesHold(const CalcState& s) { return s.LimW3 > s.W3 && s.W4Limit > s.W4; }

bool isHeightCase(CaseKind k) {
    return k == CaseKind::C6 || k == CaseKind::C6_1 || k == CaseKind::C6_2 ||
           k == CaseKind::C6_2a;
}

bool usesIterativeMassSearch(CaseKind k) {
    switch (k) {
    case CaseKind::C2_1: case CaseKind::C11: case CaseKind::C12: case CaseKind::C13:
    case CaseKind::C14: case CaseKind::C15: case CaseKind::C16: case CaseKind::C17:
    case CaseKind::C18: case CaseKind::C18_1:
        return true;
    default:
        return false;
    }
}

void iterativeMassSearch(CalcState& s, const Candidate& c) {
    iterativePreamble(s, c);
    const double m0 = s.MassSelect == 2 ? s.Mass2 : s.Mass1;
    double step = 0;
    if (s.AngularInput == 1) {
        step += m0 <= 10 ? 0.1 : 1;
        if (m0 > 1000)
            step += 10;
    } else {
        step += m0 <= 10 ? 0.01 : 0.1;
        if (m0 > 1000)
            step += 1;
    }
    const auto massFits = [&] {
        return energiesHold(s) && c.CandWeMin <= s.EffectiveMass &&
               s.EffectiveMass <= c.CandWeMax;
    };

    double trial = m0;
    {
        Restore mass2(s.Mass2);
        for (int n = 0; n < kLimitSteps; ++n) {
            trial += step;
            s.Mass = trial;
            s.Mass2 = trial;
            s.MassPass = 2;
            calculateCase(s);
            s.Mass2 = mass2.value();
            if (!massFits()) {
                trial -= step;
                break;
            }
        }
    }
    s.LimMassMax = trial;

    trial = m0;
    {
        Restore mass1(s.Mass1);
        for (int n = 0; n < kLimitSteps; ++n) {
            trial -= step;
            s.Mass = trial;
            s.Mass1 = trial;
            s.MassPass = 1;
            calculateCase(s);
            s.Mass1 = mass1.value();
            const bool fits = massFits();
            if (!fits)
                trial += step;
            if (s.Mass <= 0) {
                trial = 0;
                break;
            }
            if (!fits)
                break;
        }
    }
    s.LimMassMin = trial;
}

// The mass of the moving wagon that gives the reduced mass mu = m*m2/(m + m2) against a wagon of
// mass m2. A reduced mass at or beyond m2 is reached by no finite mass: the answer is then very
// large (the denominator is held at 1e-5). A reduced mass at or below 0 gives a mass at or
// below 0.
double wagonMass(double m2, double mu) {
    double den = m2 - mu;
    if (den < 1e-12)
        den = 1e-5;
    return m2 * mu / den;
}

// Wagon against wagon (cases 20 and 21). The kinetic energy per absorber is W1 = mu * share with
// the reduced mass mu and share = u^2/(2n) (case 20) or u^2/(4n) (case 21, two absorbers take the
// impact), u = v + Speed2; the impact speed d is u or u/2. Each bound fixes the kinetic energy an
// absorber may take: the effective mass 2*W3/d^2 at we_min and we_max, W3 at W31, and W4 at the
// permissible energy per hour. From that energy follows mu, and from mu the wagon's mass.
void wagonMassRange(CalcState& s, const Candidate& c, double share, double d) {
    const double n = s.AbsorberCount;
    const double m2 = s.SecondMass;
    const double rest = (s.DriveForce * c.CandStroke / 1000 + s.ExtraEnergy) / n; // W3 - W1
    const auto massFor = [&](double kinetic) { return wagonMass(m2, kinetic / share); };

    s.LimMassMin = std::max(0.0, massFor(c.CandWeMin * d * d / 2 - rest));
    s.LimMassMax = massFor(c.CandWeMax * d * d / 2 - rest);
    s.LimMassMax = std::min(s.LimMassMax, massFor(c.CandW31 - rest));
    s.LimMassMax = std::min(s.LimMassMax, massFor(s.W4Limit / s.CyclesPerHour - rest));
    if (s.LimMassMin > s.LimMassMax)
        s.LimMassMax = s.LimMassMin;
}

// The closed form of the other cases: c and e are the energy per absorber and kilogram without
// and with the stroke term, b the energy that does not depend on the mass, d the speed that
// sets the effective mass.
void closedFormMassRange(CalcState& s, const Candidate& cand, CaseKind kind) {
    const double n = s.AbsorberCount;
    const double v = s.Speed;
    const double v2 = v * v;
    const double S = cand.CandStroke / 1000; // m
    const double F = s.DriveForce;
    const double R = s.MountRadius;
    const double L = s.SpeedRadius;
    const double h = s.Height;
    const bool j = s.AngularInput == 1;
    const auto sinA = [&] { return std::sin(s.Angle * kPi / 180); };
    const auto swivelSpeed = [&] { return j ? v * R : v * R / L; };

    double c = 0, e = 0, b = 0, d = 0;
    switch (kind) {
    case CaseKind::C1: c = 0.5 * v2 / n; d = v; break;
    case CaseKind::C2: c = 0.5 * v2 / n; b = F * S / n; d = v; break;
    case CaseKind::C2_2: c = 0.5 * v2 / n; e = kG * S / n; b = F * S / n; d = v; break;
    case CaseKind::C3:
        c = 0.5 * v2 / n;
        b = (s.MotorPower * 1000 * s.StallFactor * S / v + s.ExtraEnergy) / n;
        d = v;
        break;
    case CaseKind::C4: c = 0.5 * v2 / n; e = s.Friction * kG * S / n; d = v; break;
    case CaseKind::C5: c = 0.5 * v2 / n; b = s.DriveTorque * S / R / n; d = swivelSpeed(); break;
    case CaseKind::C6:
        c = (0.5 * v2 + kG * h) / n; e = kG * S / n; d = std::sqrt(kTwoG * h); break;
    case CaseKind::C6_1:
        c = (0.5 * v2 + kG * h) / n; e = kG * S * sinA() / n; d = std::sqrt(kTwoG * h); break;
    case CaseKind::C6_1a: c = 0.5 * v2 / n; e = -kG * S * sinA() / n; b = F * S / n; d = v; break;
    case CaseKind::C6_1b: c = 0.5 * v2 / n; e = kG * S * sinA() / n; b = F * S / n; d = v; break;
    case CaseKind::C6_2: c = kG * h / n; d = std::sqrt(kTwoG * h) * R / L; break;
    case CaseKind::C6_2a:
        c = kG * h / n; e = kG * L / R * S / n; d = std::sqrt(kTwoG * h) * R / L; break;
    case CaseKind::C7:
        c = j ? v2 / 2 / n : v2 / 4 / n;
        b = s.DriveTorque * S / R; // not shared among the absorbers
        d = swivelSpeed();
        break;
    case CaseKind::C8:
        c = j ? v2 / 2 / n : v2 / 6 / n; b = s.DriveTorque * S / R / n; d = swivelSpeed(); break;
    case CaseKind::C9:
        c = j ? v2 / 2 / n : v2 / 6 / n;
        b = F * s.ForceRadius * S / R / n;
        d = swivelSpeed();
        break;
    case CaseKind::C10: c = v2 / 2 / n; e = kG * S / n; d = v; break;
    case CaseKind::C19: c = v2 / 4 / n; b = F * S / n + s.ExtraEnergy / n; d = v / 2; break;
    case CaseKind::C22: c = v2 / 2 / n; b = F * S / n + s.ExtraEnergy / n; d = v; break;
    default: break;
    }

    double k = c + e;
    if (std::fabs(k) < 1e-6)
        k = 1e-5;
    const double ef = cand.CandEmergencyFactor;
    s.LimMassMin = std::max(0.0, (cand.CandWeMin * d * d / 2 - b) / k);
    s.LimMassMax = (cand.CandWeMax * d * d / 2 - b) / k;
    const double x = (cand.CandW31 * ef - b) / k;
    s.LimMassMax = cand.CandWeMax == 0 ? x : std::min(s.LimMassMax, x);
    if (s.CyclesPerHour > 0)
        s.LimMassMax = std::min(s.LimMassMax, (s.W4Limit / s.CyclesPerHour * ef - b) / k);
    if (s.LimMassMax > 1000)
        s.LimMassMax -= 10;
    else if (s.LimMassMax > 100)
        s.LimMassMax -= 1;
    else
        s.LimMassMax -= 0.1;
    s.LimMassMax = std::max(s.LimMassMax, s.Mass);
}

// The effective-mass test of the speed and height search.
bool effectiveMassPasses(double me, const Candidate& c) {
    return (c.CandWeMin < me && me <= c.CandWeMax) || c.CandWeMax == 0 ||
           std::fabs(me - c.CandWeMax) <= 1e-6 || std::fabs(me - c.CandWeMin) <= 1e-6;
}

// Search of the highest drive force or torque.
void driveLimit(CalcState& s, double& field) {
    const Candidate& c = currentSlot(s);
    iterativePreamble(s, c);
    Restore restore(field);
    const double x0 = restore.value();
    double step = 0, back = 0;
    if (x0 >= 0 && x0 <= 1) {
        step = 1;
    } else if (x0 > 1 && x0 <= 100) {
        step = back = 1;
    } else if (x0 > 100 && x0 <= 10000) {
        step = back = 10;
    } else if (x0 > 10000 && x0 <= 100000) {
        step = back = 100;
    } else if (x0 > 100000) {
        step = back = 1000;
    }
    s.LimValueMax = x0;
    for (int n = 0; n < kLimitSteps; ++n) {
        s.LimValueMax += step;
        field = s.LimValueMax;
        calculateCase(s);
        const bool fits = energiesHold(s) && c.CandWeMin < s.EffectiveMass &&
                          s.EffectiveMass < c.CandWeMax;
        if (!fits) {
            s.LimValueMax -= back;
            break;
        }
        // A negative start takes no step: every further run is the same and passes too.
        if (step == 0)
            break;
    }
}

// The emergency-stop shortcut: safety absorbers in emergency-stop use keep the inputs.
bool safetyAbsorberInEmergency(const CalcState& s, const Candidate& c) {
    return s.isEmergencyStop() &&
           text::beginsWithAny(c.CandArticle, {"ZVZ", "VH", "JH", "ZW"});
}

Candidate& selectRow(CalcState& s, int row) {
    if (row < 1 || row > s.CandidateRows || row > kCandidateSlots)
        throw std::out_of_range("result row " + std::to_string(row) + " does not exist");
    s.CandidateIndex = row;
    return s.slot(row);
}

} // namespace

void runMassLimits(CalcState& s) {
    Candidate& c = currentSlot(s);
    const CaseKind kind = caseKind(s.CaseId);
    if (usesIterativeMassSearch(kind)) {
        iterativeMassSearch(s, c);
        s.Mass = s.MassSelect == 2 ? s.Mass2 : s.Mass1;
        return;
    }
    chooseW4Limit(s, c);
    const double u = s.Speed + s.Speed2;
    if (kind == CaseKind::C20)
        wagonMassRange(s, c, u * u / (2 * s.AbsorberCount), u);
    else if (kind == CaseKind::C21)
        wagonMassRange(s, c, u * u / (4 * s.AbsorberCount), u / 2);
    else
        closedFormMassRange(s, c, kind);
}

void runValueLimits(CalcState& s) {
    const Candidate& c = currentSlot(s);
    iterativePreamble(s, c);
    double& field = isHeightCase(caseKind(s.CaseId)) ? s.Height : s.Speed;
    Restore restore(field);
    const double v0 = restore.value();
    const auto inSpeedRange = [&] {
        return c.CandVdMin <= s.ImpactSpeed && s.ImpactSpeed <= c.CandVdMax;
    };

    s.LimValueMax = v0;
    for (int n = 0; n < kLimitSteps; ++n) {
        s.LimValueMax += 0.01;
        field = s.LimValueMax;
        calculateCase(s);
        if (!(energiesHold(s) && effectiveMassPasses(s.EffectiveMass, c) && inSpeedRange())) {
            s.LimValueMax -= 0.01;
            break;
        }
    }

    // Lowest speed the absorber is rated for; a record without an effective-mass limit has none.
    const double vLowest = c.CandWeMax > 0 ? std::sqrt(c.CandW31 * 0.1 / c.CandWeMax) : 0;
    s.LimValueMin = v0;
    for (int n = 0; n < kLimitSteps; ++n) {
        s.LimValueMin -= 0.01;
        field = s.LimValueMin;
        bool skipped = false;
        if (s.LimValueMin > 0) {
            calculateCase(s);
        } else {
            s.LimValueMin += 0.01;
            skipped = true;
        }
        const bool passes = energiesHold(s) && effectiveMassPasses(s.EffectiveMass, c) &&
                            s.LimValueMin > 0 && s.ImpactSpeed > vLowest && inSpeedRange();
        if (!passes) {
            s.LimValueMin += 0.01;
            break;
        }
        // After a skipped run the same test of the same results repeats until the step count
        // ends the search; the value stays where it is.
        if (skipped)
            break;
    }
}

void runCycleLimit(CalcState& s) {
    const Candidate& c = currentSlot(s);
    chooseW4Limit(s, c);
    s.LimW3 = s.isEmergencyStop() ? c.CandW3 * c.CandEmergencyFactor : c.CandW3;
    if (s.LimW3 != 0)
        s.LimCycles = roundHalfEven(s.W4Limit / s.LimW3);
    const double cycleTime = c.CandReturnTime + c.CandDecelTime;
    if (cycleTime != 0) {
        const double z = roundHalfEven(3600 / cycleTime);
        if (z < s.LimCycles)
            s.LimCycles = z;
    }
}

void runForceLimit(CalcState& s) { driveLimit(s, s.DriveForce); }

void runTorqueLimit(CalcState& s) { driveLimit(s, s.DriveTorque); }

namespace {

// Runs an answer inside a floating-point check: a fault anywhere in the routine, or an answer
// that is not finite, throws FloatingPointFault.
template <typename Answer>
auto checked(const char* what, Answer answer) {
    FpGuard guard;
    const auto result = answer();
    FpGuard::check(what);
    if constexpr (std::is_same_v<std::decay_t<decltype(result)>, LimitPair>)
        requireFinite(what, {result.lower, result.upper});
    else
        requireFinite(what, {result});
    return result;
}

} // namespace

LimitPair limitsMass(CalcState& s, int row) {
    const Candidate& c = selectRow(s, row);
    return checked("the mass limits", [&] {
        if (safetyAbsorberInEmergency(s, c))
            return LimitPair{s.Mass1, std::max(s.Mass1, s.Mass2)};
        runMassLimits(s);
        return LimitPair{s.LimMassMin, s.LimMassMax};
    });
}

LimitPair limitsValue(CalcState& s, int row) {
    const Candidate& c = selectRow(s, row);
    return checked("the speed limits", [&] {
        if (safetyAbsorberInEmergency(s, c))
            return LimitPair{s.Speed, s.Speed};
        runValueLimits(s);
        LimitPair p{s.LimValueMin, s.LimValueMax};
        if (s.Factor1 > 0 && s.Factor1 > p.lower)
            p.lower = s.Factor1;
        if (s.Factor2 > 0 && s.Factor2 < p.upper)
            p.upper = s.Factor2;
        return p;
    });
}

double limitsCycles(CalcState& s, int row) {
    const Candidate& c = selectRow(s, row);
    return checked("the stroke-rate limit", [&] {
        if (safetyAbsorberInEmergency(s, c))
            return s.CyclesPerHour;
        runCycleLimit(s);
        return std::trunc(s.LimCycles);
    });
}

double limitsForce(CalcState& s, int row) {
    const Candidate& c = selectRow(s, row);
    return checked("the drive-force limit", [&] {
        if (safetyAbsorberInEmergency(s, c))
            return s.DriveForce;
        runForceLimit(s);
        return s.LimValueMax;
    });
}

double limitsTorque(CalcState& s, int row) {
    const Candidate& c = selectRow(s, row);
    return checked("the drive-torque limit", [&] {
        if (safetyAbsorberInEmergency(s, c))
            return s.DriveTorque;
        runTorqueLimit(s);
        return s.LimValueMax;
    });
}

} // namespace qel
