// SPDX-License-Identifier: MIT
#include "sizing.hpp"

#include "calcstate.hpp"
#include "cases.hpp"
#include "fpguard.hpp"
#include "limits.hpp"
#include "textrules.hpp"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <sstream>
#include <stdexcept>

namespace qel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Splits on whitespace and matches whole words, so "note__1" never matches "note__11".
std::vector<std::string> markers(const std::string& notes) {
    std::vector<std::string> out;
    std::istringstream in(notes);
    std::string word;
    while (in >> word)
        if (word.rfind("note__", 0) == 0)
            out.push_back(word);
    return out;
}

bool holds(const std::vector<std::string>& words, const char* marker) {
    return std::find(words.begin(), words.end(), marker) != words.end();
}

// Groups whose rows carry a utilisation in percent of a rating: shock absorbers of every kind.
// Profile dampers are accepted on their curves and carry none, clamping elements carry a
// braking time, damping plates and compensating elements no rating of their own.
bool ratedGroup(int category) { return category >= 0 && category <= 2; }

// This excludes negative values, non-finite values and the on-request marker.
bool isPrice(double p) { return p >= 0 && p != kPriceOnRequest && std::isfinite(p); }

} // namespace

// Each kind is asked once in a fixed order, so the result follows the enum order. note__11 yields
// both the switch head and the sleeve, while note__12 yields only the sleeve.
std::vector<AccessoryNeed> accessoryNeeds(const std::string& notes) {
    const std::vector<std::string> w = markers(notes);
    std::vector<AccessoryNeed> needs;
    const auto need = [&](bool asked, AccessoryNeed n) {
        if (asked && std::find(needs.begin(), needs.end(), n) == needs.end())
            needs.push_back(n);
    };
    need(holds(w, "note__02"), AccessoryNeed::OilTank);
    need(holds(w, "note__16"), AccessoryNeed::OilCircuit);
    need(holds(w, "note__03"), AccessoryNeed::AirPurgeAdapter);
    need(holds(w, "note__04"), AccessoryNeed::PinGuide);
    need(holds(w, "note__05"), AccessoryNeed::ProtectiveCap);
    need(holds(w, "note__11"), AccessoryNeed::SwitchHead);
    need(holds(w, "note__11") || holds(w, "note__12"), AccessoryNeed::SwitchSleeve);
    need(holds(w, "note__26"), AccessoryNeed::Flange);
    return needs;
}

bool asksForConsultation(const std::string& notes) {
    // note__28 (profile dampers: have the design confirmed) stands on every row of its group and
    // so tells no row from another; the remaining notes advise accessories or inform.
    static const char* const kConsult[] = {"note__01", "note__06", "note__07", "note__08",
                                           "note__10", "note__17", "note__18", "note__21",
                                           "note__22", "note__27", "note__35"};
    const std::vector<std::string> w = markers(notes);
    for (const char* m : kConsult)
        if (holds(w, m))
            return true;
    return false;
}

double payloadDeceleration(double supportForce, double absorbers, double pushForce, double w1,
                           double vD, bool doubled) {
    // The negated comparisons also catch NaN inputs. For example, FR 2000 N, n 2, push 400 N, W1
    // 50 J and vD 1 give a mass of 100 and a = (1000 - 400) / 100 = 6. The result goes negative
    // when the push per absorber exceeds the support per absorber.
    if (!(supportForce > 0) || !(w1 > 0) || !(vD > 0) || !(absorbers > 0))
        return kNaN;
    const double mass = 2 * w1 / (vD * vD); // per absorber
    double a = (supportForce / absorbers - pushForce) / mass;
    if (doubled)
        a *= 2;
    return std::isfinite(a) ? a : kNaN;
}

void computeSizing(CalcState& s, int category, const std::string& currency,
                   AccessoryPricer* pricer) {
    SizingGuidance& g = s.Sizing;
    // Resetting the guidance would also reset limits the caller set, so they are saved and
    // restored.
    const SizingLimits limits = g.limits;
    g = SizingGuidance{};
    g.limits = limits;
    const int rows = std::clamp(s.CandidateRows, 0, kCandidateSlots);
    if (rows == 0)
        return;
    g.valid = true;
    const bool rated = ratedGroup(category);
    // The case-19 doubling is passed on for every group except category 3.
    const bool doubled = caseKind(s.CaseId) == CaseKind::C19;
    const bool talix = category == 3;
    g.category = category;

    for (int k = 1; k <= rows; ++k) {
        const Candidate& c = s.slot(k);
        const std::string& notes = s.CandNotes[static_cast<size_t>(k)];
        RowSizing r;
        // Once the total is on request, later accessory prices are not added, but their
        // designations are still listed. For example, 120 plus 15 plus an unpriced accessory gives
        // 99999. An unpriced product asks for no accessories at all.
        r.price = isPrice(c.CandPrice) ? c.CandPrice : kPriceOnRequest;
        r.totalPrice = r.price;
        if (pricer && r.price != kPriceOnRequest) {
            for (AccessoryNeed need : accessoryNeeds(notes)) {
                const std::optional<PricedAccessory> a = pricer->accessoryFor(s, k, need, currency);
                if (!a || !isPrice(a->price)) {
                    // The notes ask for an accessory the catalogue does not price here.
                    r.totalPrice = kPriceOnRequest;
                    if (a)
                        r.accessories.push_back(a->article);
                    continue;
                }
                r.accessories.push_back(a->article);
                if (r.totalPrice != kPriceOnRequest)
                    r.totalPrice += a->price;
            }
        }
        if (rated) {
            // Unrated groups keep a load of 0, so only their total price tells rows apart.
            r.load = std::max(c.CandUtil, c.CandUtilHour);
            r.nearLimit = r.load > limits.nearLimit;
        }
        r.consult = asksForConsultation(notes);
        // Brakes, clamping elements and damping plates have no support force of a stop.
        const bool stop = category >= 0 && category <= 4;
        if (stop)
            r.decelPayload = payloadDeceleration(c.CandSupportForce, s.AbsorberCount,
                                                 c.CandPushForce, c.CandW1, c.CandImpactSpeed,
                                                 doubled && !talix);
        g.rows.push_back(std::move(r));
    }

    // Both orderings use 0-based indices into g.rows. Rows priced on request carry 99999 and so
    // sort after priced ones.
    const auto cheaper = [&](int a, int b) {
        const RowSizing& x = g.rows[static_cast<size_t>(a)];
        const RowSizing& y = g.rows[static_cast<size_t>(b)];
        if (x.totalPrice != y.totalPrice)
            return x.totalPrice < y.totalPrice;
        return x.load < y.load;
    };
    const auto lighter = [&](int a, int b) {
        const RowSizing& x = g.rows[static_cast<size_t>(a)];
        const RowSizing& y = g.rows[static_cast<size_t>(b)];
        if (x.load != y.load)
            return x.load < y.load;
        return x.totalPrice < y.totalPrice;
    };
    // Ties keep the earlier row, because `better` must be strictly true to replace the current
    // best.
    const auto pick = [&](auto&& eligible, auto&& better) {
        int best = -1;
        for (int i = 0; i < rows; ++i)
            if (eligible(g.rows[static_cast<size_t>(i)]) && (best < 0 || better(i, best)))
                best = i;
        return best;
    };

    int best = -1;
    // Each fallback runs only when the previous filter left no row, and the reason records which
    // filter chose the row.
    if (!rated) {
        best = pick([](const RowSizing& r) { return !r.consult; }, cheaper);
        if (best < 0)
            best = pick([](const RowSizing&) { return true; }, cheaper);
        g.reason = RecommendReason::Unrated;
    } else {
        best = pick([&](const RowSizing& r) { return !r.consult && r.load <= limits.guidance; },
                    cheaper);
        g.reason = RecommendReason::WithinGuidance;
        if (best < 0) {
            best = pick([](const RowSizing& r) { return !r.consult; }, lighter);
            g.reason = RecommendReason::AboveGuidance;
        }
        if (best < 0) {
            best = pick([](const RowSizing&) { return true; }, lighter);
            g.reason = RecommendReason::AllConsult;
        }
    }
    // Converts to the 1-based result row; -1 becomes 0, meaning none.
    g.recommendedRow = best + 1;
    if (best < 0)
        g.reason = RecommendReason::None;
}

void moveRecommendedFirst(CalcState& s) {
    SizingGuidance& g = s.Sizing;
    const int r = g.recommendedRow;
    if (r <= 1 || r > s.CandidateRows || r > kCandidateSlots ||
        r > static_cast<int>(g.rows.size()))
        return;
    // Slots and notes are 1-based while g.rows is 0-based, hence r against r - 1. For example,
    // with r = 3, rows 1, 2, 3 become 3, 1, 2.
    std::rotate(s.slots.begin() + 1, s.slots.begin() + r, s.slots.begin() + r + 1);
    std::rotate(s.CandNotes.begin() + 1, s.CandNotes.begin() + r, s.CandNotes.begin() + r + 1);
    std::rotate(g.rows.begin(), g.rows.begin() + (r - 1), g.rows.begin() + r);
    g.recommendedRow = 1;
}

SizingMargins sizingMargins(CalcState& s, int row) {
    if (row < 1 || row > s.CandidateRows || row > kCandidateSlots)
        throw std::out_of_range("result row " + std::to_string(row) + " does not exist");
    SizingMargins m;
    // The limit routines rate shock absorbers only.
    if (!ratedGroup(s.Sizing.category))
        return m;
    // For example, a limit of 120 against 100 present gives 20. A limit below the present value
    // gives a negative margin.
    const auto percent = [](double limit, double present) {
        if (!(present > 0) || !std::isfinite(limit))
            return kNaN;
        return (limit / present - 1) * 100;
    };
    // The limit routines themselves: the limit exports answer a safety absorber's inputs in
    // emergency-stop use, but its margins are what an engineer signs an emergency stop by.
    const auto run = [&s, row](const char* what, void (*routine)(CalcState&), double& result) {
        FpGuard guard;
        s.CandidateIndex = row;
        routine(s);
        FpGuard::check(what);
        return result;
    };
    const CaseKind kind = caseKind(s.CaseId);
    // With two masses selected, the margin refers to the second mass.
    const double mass = s.MassSelect == 2 ? s.Mass2 : s.Mass1;
    m.mass = percent(run("the mass limits", runMassLimits, s.LimMassMax), mass);

    const bool height = kind == CaseKind::C6 || kind == CaseKind::C6_1 ||
                        kind == CaseKind::C6_2 || kind == CaseKind::C6_2a;
    const double value = height ? s.Height : s.Speed;
    double upper = run("the speed limits", runValueLimits, s.LimValueMax);
    if (!height && s.Factor2 > 0 && s.Factor2 < upper)
        upper = s.Factor2; // the group's highest accepted impact speed, as Qellimits2 clamps
    m.speed = percent(upper, value);

    if (!s.isEmergencyStop() && s.HitMode != 1)
        m.cycles = percent(std::trunc(run("the stroke-rate limit", runCycleLimit, s.LimCycles)),
                           s.CyclesPerHour);

    switch (kind) {
    case CaseKind::C2: case CaseKind::C2_1: case CaseKind::C2_2: case CaseKind::C6_1a:
    case CaseKind::C6_1b: case CaseKind::C9: case CaseKind::C19: case CaseKind::C20:
    case CaseKind::C21: case CaseKind::C22:
        // A force margin is computed only in the cases listed here, and only when the drive force
        // or torque is given.
        if (s.DriveForce > 0)
            m.force = percent(run("the drive-force limit", runForceLimit, s.LimValueMax),
                              s.DriveForce);
        break;
    case CaseKind::C5: case CaseKind::C7: case CaseKind::C8:
        if (s.DriveTorque > 0)
            m.force = percent(run("the drive-torque limit", runTorqueLimit, s.LimValueMax),
                              s.DriveTorque);
        break;
    default:
        break;
    }
    return m;
}

SizingLimits sizingLimitsFrom(const std::string& guidance, const std::string& nearLimit) {
    // Commas become points, and leading blanks and trailing blanks or percent signs are ignored,
    // so "85,5 %" reads as 85.5. Other trailing text, 0, or anything above 100 falls back to the
    // default.
    const auto parse = [](std::string text, double fallback) {
        std::replace(text.begin(), text.end(), ',', '.');
        const size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos)
            return fallback;
        const size_t last = text.find_last_not_of(" \t%");
        if (last == std::string::npos || last < first)
            return fallback;
        const char* begin = text.data() + first;
        const char* end = text.data() + last + 1;
        double v = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, v); // never the locale's separator
        if (ec != std::errc() || ptr != end || !(v > 0) || v > 100)
            return fallback;
        return v;
    };
    SizingLimits l;
    l.guidance = parse(guidance, l.guidance);
    l.nearLimit = parse(nearLimit, l.nearLimit);
    return l;
}

} // namespace qel
