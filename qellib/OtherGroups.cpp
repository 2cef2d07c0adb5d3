// SPDX-License-Identifier: MIT
#include "OtherGroups.hpp"

#include "Locations.hpp"
#include "Talix.hpp"
#include "calcstate.hpp"
#include "productdata.hpp"

#include <memory>

namespace qellib {

namespace {

constexpr int kProfileDampers = 3;

// Cases whose load turns (or swings) against the absorber: profile dampers are not offered.
bool turningCase(const std::string& c) {
    return c == "5" || c == "6.2" || c == "6.2a" || c == "7" || c == "8" || c == "9";
}

// Whether the environment text asks for a condition of use (coolant or media, stainless,
// dirt, sensing, pressure chamber).
bool optionsChosen(const std::string& env) {
    if (env.size() < 5)
        return false;
    return env[0] != '0' || (env[1] != '0' && env[1] != '3') || env[2] != '0' ||
           env[3] != '0' || env[4] != '0';
}

// The environment text of group `to`: profile dampers read the current route ("3" at
// position 1), shock absorbers "0" there; between shock-absorber groups the text stays.
std::string environmentFor(const std::string& env, int from, int to) {
    std::string out = env.size() >= 7 ? env : std::string("0000011");
    if ((from == kProfileDampers) != (to == kProfileDampers))
        out[1] = to == kProfileDampers ? '3' : '0';
    return out;
}

} // namespace

std::vector<int> alternativeGroups(const qel::ApplicationInput& in) {
    std::vector<int> groups;
    if (in.category < 0 || in.category > kProfileDampers)
        return groups;
    for (int g : {0, 1, 2, kProfileDampers}) {
        if (g == in.category)
            continue;
        if (g == kProfileDampers && (turningCase(in.caseId) || in.opttmp != 0))
            continue;
        // Conditions of use are worded for one kind of product: with any chosen, only the
        // groups of the same kind are tried.
        if ((g == kProfileDampers) != (in.category == kProfileDampers) &&
            optionsChosen(in.environment))
            continue;
        groups.push_back(g);
    }
    return groups;
}

std::vector<int> groupsThatFit(const qel::ApplicationInput& in, bool oldTypes) {
    std::vector<int> fit;
    const std::vector<int> groups = alternativeGroups(in);
    if (groups.empty())
        return fit;
    auto state = std::make_unique<qel::CalcState>();
    state->OldTypes = oldTypes;
    qelcat::TdmProducts catalogue(*state);
    catalogue.setProfileDamperEvaluation(qel::evaluateTalixRecord);
    qel::TalixRoute profileDampers(dbc::programFolder() + "/talix");
    for (int g : groups) {
        qel::ApplicationInput other = in;
        other.category = g;
        other.stroke = 0; // each group's own strokes
        other.environment = environmentFor(in.environment, in.category, g);
        state->OldTypes = oldTypes;
        const qel::ApplicationResult r = qel::runApplication(*state, other, catalogue,
                                                             &profileDampers);
        if (r.error == qel::kErrorNone && !r.rows.empty() && !r.rows.front().article.empty() &&
            r.rows.front().article != "note__00")
            fit.push_back(g);
    }
    return fit;
}

} // namespace qellib
