// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace qel {

// The arguments of one catalogue preselection, as the calculation entry hands them on.
struct PreselectArgs {
    std::string environment; // seven option characters
    std::string currency;    // replaces _def_Currency
    int category = 0;
    int xtmp = 0;            // strokes per hour as passed; 0 = emergency stop
    int opttmp = 0;
    int xtmp1 = 0;           // hit mode
    int orderid = 0;
    double stroke = 0;       // 0 = automatic
    double temperature = 0;  // degrees C
};

// The catalogue side of a calculation. An implementation resets the candidate table, loads the
// rating settings into the calculation state and hands every record to the engine's record
// evaluation. Failures it cannot swallow are thrown; the entry turns them into error code 3.
class Preselector {
public:
    virtual ~Preselector() = default;
    virtual void preselect(const PreselectArgs& args) = 0;
};

} // namespace qel
