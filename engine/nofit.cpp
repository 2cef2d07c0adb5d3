// SPDX-License-Identifier: MIT
#include "nofit.hpp"

#include "calcstate.hpp"

#include <algorithm>

namespace qel {

void surveyRecord(CalcState& s, const Candidate& c, double hourlyAsRead) {
    RecordSurvey& v = s.Survey;
    ++v.records;
    const double energy = c.CandW31 * c.CandEmergencyFactor;
    if (energy > v.largestEnergy) {
        v.largestEnergy = energy;
        v.loadEnergy = s.W3;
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

} // namespace qel
