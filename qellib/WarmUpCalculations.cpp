// SPDX-License-Identifier: MIT
#include "WarmUpCalculations.hpp"

#include "qellib.h"

#include "Utf16.hpp"
#include "fpguard.hpp"

#include "Locations.hpp"
#include "Talix.hpp"
#include "application.hpp"
#include "calcstate.hpp"
#include "productdata.hpp"

#include <array>
#include <memory>

namespace qellib {
namespace {

// One calculation of each family the catalogue serves with statements of its own, with the
// window's default conditions (no options, automatic stroke, 20 °C, first sort order).
struct WarmUpCase {
    const char* caseId;
    int category;
    int cycles; // 0: emergency stop
    double mass;
    std::array<double, 5> values;
    char route; // environment position 1: "3" the current profile-damper route
};

constexpr std::array kWarmUpCases = {
    WarmUpCase{"1", 0, 500, 100, {1, 0, 0, 0, 0}, '0'},       // linear
    WarmUpCase{"5", 0, 100, 0, {2, 150, 0.4, 0.8, 0}, '0'},   // rotary
    WarmUpCase{"1", 0, 0, 5000, {2, 0, 0, 0, 0}, '0'},        // emergency stop
    WarmUpCase{"1", 1, 600, 20, {0.8, 0, 0, 0, 0}, '0'},      // soft contact
    WarmUpCase{"1", 2, 500, 100, {1, 0, 0, 0, 0}, '0'},       // adjustables
    WarmUpCase{"1", 3, 100, 50, {0.8, 0, 0, 0, 0}, '3'},      // profile dampers
};

} // namespace

int warmUpCalculations(const std::string& currency, bool inch) {
    // A state, catalogue module and profile-damper route of the warm-up's own: a real
    // calculation may run on another thread meanwhile, on the library's own modules.
    auto state = std::make_unique<qel::CalcState>();
    qelcat::TdmProducts catalogue(*state);
    catalogue.setProfileDamperEvaluation(qel::evaluateTalixRecord);
    qel::TalixRoute profileDampers(dbc::programFolder() + "/talix");

    int found = 0;
    for (const WarmUpCase& c : kWarmUpCases) {
        qel::ApplicationInput in;
        in.caseId = c.caseId;
        in.environment = std::string("0") + c.route + "0001" + (inch ? '2' : '1');
        in.currency = currency;
        in.category = c.category;
        in.xtmp = c.cycles;
        in.mass1 = c.mass;
        in.temperature = 20;
        in.orderid = 1;
        in.values.assign(c.values.begin(), c.values.end());
        const qel::ApplicationResult result =
            qel::runApplication(*state, in, catalogue, &profileDampers);
        if (result.error == qel::kErrorNone && !result.rows.empty())
            ++found;
    }
    return found;
}

} // namespace qellib

extern "C" {

QEL_EXPORT int32_t QelwarmupCalculations(const char16_t* tmp_Waehrung, int32_t inchtmp) {
    const qel::CallerFpEnvironment callerFp; // the caller's environment comes back on return
    try {
        return qellib::warmUpCalculations(tmp_Waehrung ? qel::utf::toUtf8(tmp_Waehrung) : "EUR",
                                          inchtmp != 0);
    } catch (...) {
        return 0;
    }
}

} // extern "C"
