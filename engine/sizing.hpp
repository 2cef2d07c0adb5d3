// SPDX-License-Identifier: MIT
// Sizing guidance: which row of a result list an application engineer would choose, and why.
// Computed once after the rows of a calculation are written, from the rows and limits the
// engine already has: the total price with the accessories the notes ask for, the recommended
// row, the payload's peak deceleration and, on request, the margins of a row.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace qel {

struct CalcState;

// The two utilisation limits of the guidance, in percent of a product's rating.
struct SizingLimits {
    double guidance = 80;  // a recommended row stays at or below this utilisation
    double nearLimit = 90; // a row above it carries the near-limit note (note__19)
};

// What a recommendation rests on.
enum class RecommendReason : int {
    None = 0,            // no product rows (nothing fits, the given-stroke row, no calculation)
    WithinGuidance = 1,  // the cheapest row by total price at or below the guidance limit
    AboveGuidance = 2,   // no row within the guidance limit: the least-loaded row without a
                         // note that asks for consultation or blocks the use
    AllConsult = 3,      // every row asks for consultation or blocks the use: the least loaded
    Unrated = 4,         // a group without utilisation ratings: the cheapest row by total price
};

// Kinds of accessory a note asks the user to fit.
enum class AccessoryNeed : int {
    OilTank,         // note__02
    OilCircuit,      // note__16
    AirPurgeAdapter, // note__03
    PinGuide,        // note__04
    ProtectiveCap,   // note__05
    SwitchHead,      // note__11 (with a switch sleeve)
    SwitchSleeve,    // note__11, note__12
    Flange,          // note__26
};

// The accessory kinds a note text asks for, each once, in the order above.
std::vector<AccessoryNeed> accessoryNeeds(const std::string& notes);

// Whether a note text holds a marker that asks for consultation or blocks the use of the
// product: high cycle rate, temperature range, impact angle, support force of a safety body,
// environment, design with the upper mass, adjustables in parallel, clamping cycles, impact speed
// outside the catalogue range, external media, cold.
bool asksForConsultation(const std::string& notes);

// One accessory the catalogue offers for a row, with its list price in the call's currency.
struct PricedAccessory {
    std::string article;
    double price = 0; // 99999 or less than 0: no price
};

// The catalogue side of the total price: the accessory of a kind that fits the product of
// candidate slot `slot`, the suitable one first, then the cheapest; none when the catalogue
// lists no accessory of that kind for the product.
class AccessoryPricer {
public:
    virtual ~AccessoryPricer() = default;
    virtual std::optional<PricedAccessory> accessoryFor(CalcState& s, int slot, AccessoryNeed need,
                                                        const std::string& currency) = 0;
};

// The catalogue's marker of a missing price.
inline constexpr double kPriceOnRequest = 99999;

struct RowSizing {
    double price = 0;       // the row's own list price (99999 on request)
    double totalPrice = 0;  // price plus the required accessories (99999 on request)
    std::vector<std::string> accessories; // designations of the accessories added
    double load = 0;        // the larger of the utilisations per stroke and per hour, %
    bool consult = false;   // carries a note that asks for consultation or blocks the use
    bool nearLimit = false; // above the near-limit utilisation
    // Peak deceleration of the payload at the absorber, m/s^2; NaN where it does not apply.
    double decelPayload = std::numeric_limits<double>::quiet_NaN();
};

struct SizingGuidance {
    bool valid = false;      // rows of a calculation were rated
    int recommendedRow = 0;  // 1-based row of the result list, 0 = none
    RecommendReason reason = RecommendReason::None;
    SizingLimits limits;
    int category = -1;           // product group of the calculation
    std::vector<RowSizing> rows; // one per returned row
};

// The payload's peak deceleration at the absorber from the support force, the driving force and
// the weight. The support force FR of the n absorbers acts against the motion; the drive energy
// per absorber over the stroke W2 is the work of everything that keeps pushing (drive force,
// motor, weight along the path, drive torque at the absorber), so W2 / s is that force per
// absorber. The payload's mass at the absorber follows from its impact energy,
// m = 2 W1 / vD^2 per absorber (a moment of inertia is reduced to the absorber's radius the
// same way). Then
//     a = (FR / n - W2 / s) / (2 W1 / vD^2).
// Without drive and weight this is the shown deceleration vD^2 k / (2 s); case 19 doubles it like
// the shown one. For 25 kg at 1.5 m/s against 25 mm with 1 870 N of drive: FR = 1.5 (28.125 +
// 46.75) / 0.025 = 4 493 N, a = (4 493 - 1 870) / 25 = 104.9 m/s^2.
// `pushForce` is W2 / s per absorber. NaN when a figure is missing (no support force, no impact
// energy or speed).
double payloadDeceleration(double supportForce, double absorbers, double pushForce, double w1,
                           double vD, bool doubled);

// Fills s.Sizing for the rows the last calculation returned (slots 1 to CandidateRows, whose
// notes are written). `pricer` may be null: then the totals count no accessory. `category` is the
// product group of the call. Throws only what the pricer throws.
void computeSizing(CalcState& s, int category, const std::string& currency,
                   AccessoryPricer* pricer);

// Moves the recommended row to the front of the candidate table (slots, notes and guidance
// rows), the others keeping their order. Nothing happens without a recommendation.
void moveRecommendedFirst(CalcState& s);

// How far the load of result row `row` may grow before its product no longer fits, in percent
// of the present value, from the limit functions: the mass, the impact speed (the drop height in
// the height cases), the strokes per hour and the drive force (the drive torque in the torque
// cases). NaN where a limit does not apply: no such input in the case, emergency-stop use for
// the strokes per hour, a safety absorber in emergency-stop use (its limits are the inputs).
// Throws std::out_of_range for a row the last calculation did not return.
struct SizingMargins {
    double mass = std::numeric_limits<double>::quiet_NaN();
    double speed = std::numeric_limits<double>::quiet_NaN();
    double cycles = std::numeric_limits<double>::quiet_NaN();
    double force = std::numeric_limits<double>::quiet_NaN();
};
SizingMargins sizingMargins(CalcState& s, int row);

// The limits from their setting texts: a number above 0 and at most 100 (a decimal point or a
// comma), else the default.
SizingLimits sizingLimitsFrom(const std::string& guidance, const std::string& nearLimit);

} // namespace qel
