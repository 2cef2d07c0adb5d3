// SPDX-License-Identifier: MIT
// The calculation entry: one call takes the inputs of an application case over into the
// calculation state, lets the catalogue preselect and rate products, and returns the result
// rows (or the given-stroke row when nothing fits a stroke the user chose).
#pragma once

#include "Preselector.hpp"
#include "calcstate.hpp"

#include <string>
#include <vector>

namespace qel {

// Error codes of a calculation.
enum ApplicationError : int {
    kErrorNone = 0,
    kErrorUnknownCase = 1, // the case identifier is not a known case
    kErrorTakeOver = 2,    // a fault while the inputs were taken over
    kErrorRating = 3,      // a fault during preselection, rating, the rows or the given-stroke row
};

// The inputs of one calculation, as the exported entry receives them (texts in UTF-8).
struct ApplicationInput {
    std::string caseId;
    std::string environment = "0000011"; // coolant, route, dirt, sensing, pressure, region, unit
    std::string currency = "EUR";
    int category = 0;
    int xtmp = 1;     // strokes per hour; 0 asks for emergency-stop use
    int number = 1;   // number of absorbers
    int opttmp = 0;   // 1: angular speed and moment of inertia (cases 5, 7, 8, 9)
    int sparetmp = 0; // handed to the note builder, which ignores it
    int xtmp1 = 0;    // hit mode
    int orderid = 0;  // sort order, handed to the preselection
    double mass1 = 0, mass2 = 0;
    double stroke = 0; // mm (inch with environment position 6 "2"); 0 = automatic
    double temperature = 0;
    std::vector<double> values; // case inputs, slots 0 to 4
    SizingLimits limits;        // guidance and near-limit utilisation of the sizing guidance
};

// One result row.
struct ResultRow {
    std::string article, notes, picture;
    double W1 = 0, W2 = 0, W3 = 0, util = 0, W4 = 0, utilHour = 0, vD = 0, me = 0;
    double supportForce = 0, decelTime = 0, decel = 0, angle = 0, stroke = 0;
    double weMin = 0, weMax = 0, price = 0, priceWeb = 0;
    int category = 0;
    // The given-stroke row carries no price, web price or category; the caller's cells for
    // those stay as they were.
    bool hasPriceAndCategory = true;
};

struct ApplicationResult {
    int error = kErrorNone;
    // False when the call stopped before the rows (codes 1 and 2): the caller's count and
    // arrays are to be left as they were.
    bool rowsValid = false;
    std::vector<ResultRow> rows;
    std::string message; // what went wrong, empty on success
};

// The profile-damper calculation of category 3 (current route with catalogue records, or the
// older route over built-in models).
class ProfileDamperRoute {
public:
    virtual ~ProfileDamperRoute() = default;
    // Current route: prepares the state; true when the catalogue preselection is to run.
    virtual bool prepare(CalcState& s, double stroke) = 0;
    // Older route: rates the built-in models itself.
    virtual void oldRoute(CalcState& s, double stroke) = 0;
};

// Runs one calculation on `s`. `catalogue` resets the candidate table and rates its records;
// `profileDampers` serves category 3 (without it, category 3 yields no candidates); `accessories`
// prices the accessories the notes ask for in the sizing guidance (without it the total price
// is the row's price). The guidance is left in s.Sizing; when the sort order asks for it, the
// recommended row comes first (in the rows and in the candidate table).
// Never throws: every fault becomes the error code of the step it happened in.
ApplicationResult runApplication(CalcState& s, const ApplicationInput& in, Preselector& catalogue,
                                 ProfileDamperRoute* profileDampers = nullptr,
                                 AccessoryPricer* accessories = nullptr);

// Replaces every "Wxxxx" by "-1xxxx", then every "WZFxxxx" by "-1xxxx".
std::string substituteCustomEnding(std::string article);

} // namespace qel
