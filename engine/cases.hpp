// SPDX-License-Identifier: MIT
// Application-case energies: the formulas that turn the inputs of an application case into the
// energies W1 to W4, the impact speed, the effective mass and the swivel angle, and the routine
// that derives support force, deceleration time and deceleration of the current absorber.
// All of them read and write the calculation state.
#pragma once

#include "calcstate.hpp"

#include <string_view>

namespace qel {

enum class CaseKind {
    Unknown,
    C1, C2, C2_1, C2_2, C3, C4, C5,
    C6, C6_1, C6_1a, C6_1b, C6_2, C6_2a,
    C7, C8, C9, C10, C11, C12, C13, C14, C15, C16, C17,
    C18, C18_1, C19, C20, C21, C22,
};

// The case of an identifier ("1", "2.1", "6.1a", ...); Unknown for anything else.
CaseKind caseKind(std::string_view caseId);

// The constants of the formulas, exactly as the catalogue's figures were computed with them.
inline constexpr double kG = 9.81;
inline constexpr double kTwoG = 19.62;
inline constexpr double kHalfG = 4.905;
inline constexpr double kPi = 3.14159;

// Copies the case inputs (values[0..count-1]) into the case fields of the state by the input
// slot table, and AngularInput / SecondMass where the case uses them. Returns false, changing
// nothing, for an unknown case. Throws std::out_of_range when the case needs a slot beyond
// `count`. ExtraEnergy is set to 0 before the copy.
bool takeOverCaseInputs(CalcState& s, const double* values, int count, int angularOption);

// Number of input slots a case reads (0 for an unknown case).
int caseInputSlots(CaseKind kind);

// One run of the case formulas with the current MassPass, Stroke and CandidateIndex, followed by
// the common tail. Plain arithmetic: a fault leaves infinities or NaNs in the state.
void runCaseFormulas(CalcState& s);

// Support-force factor k of a designation (1.1, 1.2 or 1.5).
double supportForceFactor(std::string_view article);

// Support force, deceleration time and deceleration of the absorber CurArticle.
void runSupportForce(CalcState& s);

// The same two runs inside a floating-point check: a fault or a result that is not finite throws
// FloatingPointFault.
void calculateCase(CalcState& s);
void calculateSupportForce(CalcState& s);

} // namespace qel
