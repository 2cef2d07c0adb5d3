// SPDX-License-Identifier: MIT
// Why a calculation found nothing: while the rating walks the records of a product group it
// notes how far the group's ratings, speed windows and mass ranges reach, so that a dead end can
// name the limit the load lies beyond instead of showing an empty list.
#pragma once

#include <array>
#include <limits>
#include <string>

namespace qel {

struct CalcState;
struct Candidate;

// The limits a record breaks for the load, as bits.
enum NoFitLimit : int {
    kBreaksEnergy = 1,  // energy per stroke above its rating
    kBreaksHourly = 2,  // energy per hour above its largest rating
    kBreaksSpeed = 4,   // impact speed outside its window
    kBreaksMass = 8,    // effective mass outside its range
    kBreaksCycles = 16, // more strokes per hour than its return time allows
};

// A record that came close: the limits it breaks.
struct NearRecord {
    std::string article;
    int limits = 0; // NoFitLimit bits
};
inline constexpr int kNearRecords = 3;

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
    // W1 and W2 of the load at the record with the largest rating (for the speed and mass
    // that would fit).
    double largestW1 = 0, largestW2 = 0;
    // The records that broke the fewest limits, in the order rated.
    std::array<NearRecord, kNearRecords> near{};
    int nearCount = 0;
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

// What would make the load fit, for the reason of a dead end.
struct NoFitAdvice {
    bool strokeGiven = false; // the limits were those of the chosen stroke
    int absorbers = 0;        // absorbers in parallel that bring the load within the group's
                              // best (0: more absorbers do not help)
    double speed = 0;         // the highest speed input at which the group's best takes the
                              // energy per stroke (0: no such figure)
    double mass = 0;          // the highest mass at which it does (0: no such figure)
    double cycles = 0;        // the most strokes per hour the group's best takes (0: none)
    std::array<NearRecord, kNearRecords> near{}; // reason 7: the closest records
    int nearCount = 0;
};

// Adds the record in slot CandidateIndex, whose case formulas have just run for its stroke.
// `hourlyAsRead` is its largest permissible energy per hour before any derating; `article` its
// designation.
void surveyRecord(CalcState& s, const Candidate& c, double hourlyAsRead,
                  const std::string& article = {});

// The reason of the last calculation, or None when it stored a candidate or was not surveyed.
NoFitAnswer explainNoFit(const CalcState& s);

// What would fit instead, for the reason explainNoFit gives; empty without a reason.
NoFitAdvice adviseNoFit(const CalcState& s);

} // namespace qel
