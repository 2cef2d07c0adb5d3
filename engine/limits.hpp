// SPDX-License-Identifier: MIT
// Limit values of a result row: how far one input may move before the chosen absorber no longer
// fits (mass range, impact-speed or drop-height range, highest stroke rate, highest drive force
// and torque). Every routine works on the state the last calculation left: it points
// CandidateIndex at the row's slot, varies one input, re-runs the case formulas and tests the
// results against the slot's permissible values. Iterative searches stop after 10 000 steps.
#pragma once

#include "calcstate.hpp"

namespace qel {

// Steps of every iterative search, at most.
inline constexpr int kLimitSteps = 10000;

struct LimitPair {
    double lower = 0;
    double upper = 0;
};

// The routines on slot CandidateIndex; they write the limit fields of the state and restore the
// input they vary (also when they throw). A floating-point fault throws FloatingPointFault.
void runMassLimits(CalcState& s);   // LimMassMin, LimMassMax
void runValueLimits(CalcState& s);  // LimValueMin, LimValueMax (speed, or height in 6 to 6.2a)
void runCycleLimit(CalcState& s);   // LimCycles
void runForceLimit(CalcState& s);   // LimValueMax on DriveForce
void runTorqueLimit(CalcState& s);  // LimValueMax on DriveTorque

// The answers of the limit exports for result row `row` (1-based): the emergency-stop shortcut
// for safety absorbers, the routine, and for the speed range the clamp to Factor1 / Factor2.
// A row that the last calculation did not return (row < 1, row > CandidateRows) throws
// std::out_of_range without touching the state.
LimitPair limitsMass(CalcState& s, int row);
LimitPair limitsValue(CalcState& s, int row);
double limitsCycles(CalcState& s, int row);
double limitsForce(CalcState& s, int row);
double limitsTorque(CalcState& s, int row);

} // namespace qel
