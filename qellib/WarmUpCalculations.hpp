// SPDX-License-Identifier: MIT
// The calculations of the warm-up: one calculation of every product family on a calculation
// state and catalogue module of their own, so that the program's first real calculation finds
// its statements prepared, its result blocks allocated, the profile-damper curves parsed and
// the code of the rating loaded. Nothing of the library's own calculation state is touched.
#pragma once

#include <string>

namespace qellib {

// Runs the warm-up calculations with the given currency ("EUR") and stroke unit (inches when
// `inch`), the conditions the program's first calculation will most likely use. Returns the
// number of calculations that found candidates; a family that fails is left for its real
// calculation to report.
int warmUpCalculations(const std::string& currency, bool inch);

} // namespace qellib
