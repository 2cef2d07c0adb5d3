// SPDX-License-Identifier: MIT
// Candidate rating: the catalogue preselection hands every record of the shock-absorber groups
// to evaluateRecord, which re-runs the case formulas with the record's stroke for each mass
// pass, tests the record against its permissible speeds, angles, stroke rate, energies,
// effective mass and force, drops near-duplicates and stores the record as a candidate when
// everything passes.
#pragma once

#include "RecordView.hpp"
#include "calcstate.hpp"

#include <string_view>

namespace qel {

// Rates the record the preselection is positioned on into slot CandidateIndex. Either stores a
// new candidate (CandidateIndex one higher) or leaves the rejected record's data in the slot.
// Throws when a record field cannot be read (other than "alpha_bv" and "acc_class"), on a
// floating-point fault, or when CandidateIndex is not a slot; the calculation entry reports
// any of these as error code 3 and keeps the candidates stored before.
void evaluateRecord(CalcState& s, const RecordView& record);

// Stores the current state into slot CandidateIndex (support force, the ten result columns,
// utilisation) and advances CandidateIndex. Throws FloatingPointFault without advancing when
// a figure of the new candidate is not finite.
void storeCandidate(CalcState& s);

// CandUtil and CandUtilHour of slot CandidateIndex from the current W3 and W4.
void computeUtilisation(CalcState& s);

// Rounds to the nearest whole number, halves to the even neighbour, whatever the rounding mode
// of the caller.
double roundHalfEven(double x);

} // namespace qel
