// SPDX-License-Identifier: MIT
// Why a calculation found nothing: while the rating walks the records of a product group it
// notes how far the group's ratings, speed windows and mass ranges reach, so that a dead end can
// name the limit the load lies beyond instead of showing an empty list.
#pragma once

#include <limits>

namespace qel {

struct CalcState;
struct Candidate;

// What the records of the last preselection offered (shock-absorber groups 0 to 2).
struct RecordSurvey {
    int records = 0; // records rated
    // Energy per stroke: the largest rating (w31 x factor of the use) and the load's W3 at that
    // record (W3 depends on the stroke when a drive force acts); records whose rating holds W3.
    double largestEnergy = 0, loadEnergy = 0;
    int energyFits = 0;
    // Energy per hour (regular use only): the largest permissible energy and the load's W4.
    bool hourlyRated = false;
    double largestHourly = 0, loadHourly = 0;
    int hourlyFits = 0;
    // Impact speed and effective mass: the span of the windows and ranges, the load's values.
    double speedLow = std::numeric_limits<double>::infinity(), speedHigh = 0, loadSpeed = 0;
    int speedFits = 0;
    double massLow = std::numeric_limits<double>::infinity(), massHigh = 0, loadMass = 0;
    int massFits = 0;
};

// The reasons a dead end can name; the numbers cross the library boundary.
enum class NoFitReason {
    None = 0,            // rows were found, or the group is not surveyed
    EnergyPerStroke = 1, // load W3, largest rating of the group
    EnergyPerHour = 2,   // load W4, largest permissible energy per hour
    ImpactSpeed = 3,     // load vD, lowest and highest speed of the group's windows
    EffectiveMass = 4,   // load me, lowest and highest mass of the group's ranges
    Stroke = 5,          // no record has the chosen stroke
    Options = 6,         // no record meets the chosen conditions of use
    Combination = 7,     // each limit is met by some record, all of them by none
};

struct NoFitAnswer {
    NoFitReason reason = NoFitReason::None;
    double load = 0, low = 0, high = 0;
};

// Adds the record in slot CandidateIndex, whose case formulas have just run for its stroke.
// `hourlyAsRead` is its largest permissible energy per hour before any derating.
void surveyRecord(CalcState& s, const Candidate& c, double hourlyAsRead);

// The reason of the last calculation, or None when it stored a candidate or was not surveyed.
NoFitAnswer explainNoFit(const CalcState& s);

} // namespace qel
