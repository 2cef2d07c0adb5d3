// SPDX-License-Identifier: MIT
// Result notes: the markers "note__01" ... "note__35" of a result row, each naming a remark that
// the program replaces by a translated sentence (accessory advice, limits, consulting the
// maker), joined by blanks.
#pragma once

#include "calcstate.hpp"

#include <string_view>

namespace qel {

// Builds CandNotes[k] for candidate slot k and fixes the slot's CandAlphaLimit. `category` is
// the product group of the call (not the slot's); `spare` is not read. Throws std::out_of_range
// for a k that is not a slot.
void BuildNotes(CalcState& s, int k, int spare, int category);

// Side-load factor h of a designation (0 for series without side-load rating).
double sideLoadFactor(std::string_view article);

} // namespace qel
