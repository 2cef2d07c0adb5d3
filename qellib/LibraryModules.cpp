// SPDX-License-Identifier: MIT
#include "LibraryModules.hpp"

#include "Locations.hpp"
#include "Talix.hpp"
#include "productdata.hpp"

namespace qellib {
namespace {

// The catalogue data module exists from the loading of the library on; it is destroyed with the
// library's other static objects when the library is unloaded.
__attribute__((constructor)) void createCatalogueOnLoad() {
    try {
        qelcat::dmProducts();
    } catch (...) {
        // Built again on first use.
    }
}

} // namespace

qel::Preselector& catalogueSelector() {
    qelcat::TdmProducts& dm = qelcat::dmProducts();
    // Category-3 records of the preselection are rated by the profile-damper evaluation.
    static const bool profileDampersWired = [&dm] {
        dm.setProfileDamperEvaluation(qel::evaluateTalixRecord);
        return true;
    }();
    (void)profileDampersWired;
    return dm;
}

const std::string& catalogueFailure() { return qelcat::dmProducts().lastFailure(); }

// The profile-damper calculation; the model tables of its older route lie in talix/ of the
// program folder.
qel::ProfileDamperRoute* profileDamperRoute() {
    static qel::TalixRoute route(dbc::programFolder() + "/talix");
    return &route;
}

} // namespace qellib
