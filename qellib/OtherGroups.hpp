// SPDX-License-Identifier: MIT
// When a load finds no product in its group: the other groups that have products for it. The
// same load is calculated again, with the stroke on automatic, in each other group that takes
// such a load, on a calculation state and catalogue module of its own, so the last
// calculation's rows, limits and accessories stay as they are.
#pragma once

#include "application.hpp"

#include <vector>

namespace qellib {

// The groups tried after group `in.category`: regular shock absorbers (0), soft contact (1),
// adjustables (2) and, for loads that move in a line, profile dampers (3); only from one of
// these groups. With a condition of use chosen (coolant or media, stainless, dirt, sensing,
// pressure chamber) shock absorbers and profile dampers are not tried for each other, since
// their options differ.
std::vector<int> alternativeGroups(const qel::ApplicationInput& in);

// The groups of alternativeGroups(in) in which the load finds at least one product. `oldTypes`:
// the catalogue's tables of older types, as the last calculation read them.
std::vector<int> groupsThatFit(const qel::ApplicationInput& in, bool oldTypes);

} // namespace qellib
