// SPDX-License-Identifier: MIT
#include "nofit.hpp"

#include "calcstate.hpp"
#include "cases.hpp"
#include "rating.hpp"

#include <algorithm>
#include <cmath>

namespace qel {

void surveyRecord(CalcState& s, const Candidate& c, double hourlyAsRead,
                  const std::string& article) {
    RecordSurvey& v = s.Survey;
    ++v.records;
    const double energy = c.CandW31 * c.CandEmergencyFactor;
    if (energy > v.largestEnergy) {
        v.largestEnergy = energy;
        v.loadEnergy = s.W3;
        v.largestW1 = s.W1;
        v.largestW2 = s.W3 - s.W1;
    }
    if (s.W3 <= energy)
        ++v.energyFits;

    v.hourlyRated = !s.isEmergencyStop() && s.HitMode != 1;
    if (hourlyAsRead > v.largestHourly) {
        v.largestHourly = hourlyAsRead;
        v.loadHourly = s.W4;
    }
    if (s.W4 <= hourlyAsRead)
        ++v.hourlyFits;

    // The speed window of the rating: the record's own, narrowed by the group's limits.
    double low = std::max(c.CandVdMin, 0.1);
    double high = std::min(c.CandVdMax, 12.0);
    if (s.Factor1 > 0)
        low = std::max(low, s.Factor1);
    if (s.Factor2 > 0)
        high = std::min(high, s.Factor2);
    v.speedLow = std::min(v.speedLow, low);
    v.speedHigh = std::max(v.speedHigh, high);
    v.loadSpeed = s.ImpactSpeed;
    if (low <= s.ImpactSpeed && s.ImpactSpeed <= high)
        ++v.speedFits;

    v.massLow = std::min(v.massLow, c.CandWeMin);
    v.massHigh = std::max(v.massHigh, c.CandWeMax);
    v.loadMass = s.EffectiveMass;
    if (c.CandWeMin <= s.EffectiveMass && s.EffectiveMass <= c.CandWeMax)
        ++v.massFits;

    // Which limits this record breaks; the records that break the fewest are kept.
    int limits = 0;
    if (!(s.W3 <= energy))
        limits |= kBreaksEnergy;
    if (v.hourlyRated && !(s.W4 <= hourlyAsRead))
        limits |= kBreaksHourly;
    if (!(low <= s.ImpactSpeed && s.ImpactSpeed <= high))
        limits |= kBreaksSpeed;
    if (!(c.CandWeMin <= s.EffectiveMass && s.EffectiveMass <= c.CandWeMax))
        limits |= kBreaksMass;
    if (s.ImpactSpeed > 0) {
        const double cycles = roundHalfEven(3600 / (c.CandReturnTime + s.Stroke * 2.6 / s.ImpactSpeed));
        if (!(cycles > s.CyclesPerHour))
            limits |= kBreaksCycles;
    }
    const auto count = [](int bits) {
        int n = 0;
        for (; bits; bits &= bits - 1)
            ++n;
        return n;
    };
    if (limits != 0) {
        NearRecord candidate{article, limits};
        int worst = -1;
        // A product rated twice (plain and with its oil tank) counts once, with its best.
        for (int i = 0; i < v.nearCount; ++i) {
            NearRecord& seen = v.near[static_cast<size_t>(i)];
            if (!article.empty() && seen.article == article) {
                if (count(limits) < count(seen.limits))
                    seen.limits = limits;
                return;
            }
        }
        if (v.nearCount < kNearRecords) {
            v.near[static_cast<size_t>(v.nearCount++)] = candidate;
        } else {
            for (int i = 0; i < kNearRecords; ++i)
                if (worst < 0 || count(v.near[static_cast<size_t>(i)].limits) >
                                     count(v.near[static_cast<size_t>(worst)].limits))
                    worst = i;
            if (count(limits) < count(v.near[static_cast<size_t>(worst)].limits)) {
                // Keep the order rated: drop the worst, append the new one.
                for (int i = worst; i + 1 < kNearRecords; ++i)
                    v.near[static_cast<size_t>(i)] = v.near[static_cast<size_t>(i + 1)];
                v.near[kNearRecords - 1] = candidate;
            }
        }
    }
}

NoFitAnswer explainNoFit(const CalcState& s) {
    const RecordSurvey& v = s.Survey;
    if (!s.SurveyValid || s.CandidateIndex > 1)
        return {};
    if (v.records == 0)
        return {s.SurveyStrokeGiven ? NoFitReason::Stroke : NoFitReason::Options, 0, 0, 0};
    if (v.energyFits == 0)
        return {NoFitReason::EnergyPerStroke, v.loadEnergy, 0, v.largestEnergy};
    if (v.hourlyRated && v.hourlyFits == 0)
        return {NoFitReason::EnergyPerHour, v.loadHourly, 0, v.largestHourly};
    if (v.speedFits == 0)
        return {NoFitReason::ImpactSpeed, v.loadSpeed, v.speedLow, v.speedHigh};
    if (v.massFits == 0)
        return {NoFitReason::EffectiveMass, v.loadMass, v.massLow, v.massHigh};
    return {NoFitReason::Combination, 0, 0, 0};
}

NoFitAdvice adviseNoFit(const CalcState& s) {
    NoFitAdvice a;
    const NoFitAnswer answer = explainNoFit(s);
    if (answer.reason == NoFitReason::None)
        return a;
    const RecordSurvey& v = s.Survey;
    a.strokeGiven = s.SurveyStrokeGiven;
    const double n = s.AbsorberCount > 0 ? s.AbsorberCount : 1;
    // The energies per stroke and hour and the effective mass per absorber fall with the
    // number of absorbers that share the load.
    const auto shared = [&](double load, double best) {
        if (!(best > 0) || !(load > best))
            return 0;
        const double count = std::ceil(n * load / best * (1 + 1e-12));
        return count <= 64 ? static_cast<int>(count) : 0;
    };
    const CaseKind kind = caseKind(s.CaseId);
    switch (answer.reason) {
    case NoFitReason::EnergyPerStroke: {
        a.absorbers = shared(answer.load, answer.high);
        // The kinetic share W1 grows with v^2 and m, the rest stays (a drive force, a motor,
        // extra energy) in these cases: v and m at which W1 + W2 reaches the best rating.
        const bool plain = kind == CaseKind::C1 || kind == CaseKind::C2 ||
                           kind == CaseKind::C5 || kind == CaseKind::C7 ||
                           kind == CaseKind::C8 || kind == CaseKind::C9 ||
                           kind == CaseKind::C19 || kind == CaseKind::C22;
        // (With angular input the speed and the mass are an angular speed and an inertia.)
        const double room = answer.high - v.largestW2;
        if (plain && s.AngularInput != 1 && v.largestW1 > 0 && room > 0) {
            a.speed = s.Speed * std::sqrt(room / v.largestW1);
            a.mass = (s.MassSelect == 2 ? s.Mass2 : s.Mass1) * room / v.largestW1;
        }
        break;
    }
    case NoFitReason::EnergyPerHour:
        a.absorbers = shared(answer.load, answer.high);
        if (answer.load > 0)
            a.cycles = std::floor(s.CyclesPerHour * answer.high / answer.load);
        break;
    case NoFitReason::EffectiveMass:
        if (answer.load > answer.high)
            a.absorbers = shared(answer.load, answer.high);
        break;
    case NoFitReason::ImpactSpeed:
        // Where the impact speed is the speed input times a fixed ratio.
        if (answer.load > answer.high && s.ImpactSpeed > 0 && s.AngularInput != 1 &&
            s.Speed > 0 && kind != CaseKind::C6 && kind != CaseKind::C6_1 &&
            kind != CaseKind::C6_2 && kind != CaseKind::C6_2a && kind != CaseKind::C11 &&
            (kind < CaseKind::C12 || kind > CaseKind::C17) && kind != CaseKind::C20 &&
            kind != CaseKind::C21)
            a.speed = s.Speed * answer.high / s.ImpactSpeed;
        break;
    case NoFitReason::Combination:
        a.near = v.near;
        a.nearCount = v.nearCount;
        break;
    default:
        break;
    }
    if (!std::isfinite(a.speed) || a.speed < 0)
        a.speed = 0;
    if (!std::isfinite(a.mass) || a.mass < 0)
        a.mass = 0;
    return a;
}

} // namespace qel
