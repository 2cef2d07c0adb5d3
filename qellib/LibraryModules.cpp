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

qel::Preselector& catalogueSelector() { return qelcat::dmProducts(); }

// The profile-damper calculation; the model tables of its older route lie in talix/ of the
// program folder.
qel::ProfileDamperRoute* profileDamperRoute() {
    static qel::TalixRoute route(dbc::programFolder() + "/talix");
    return &route;
}

} // namespace qellib
